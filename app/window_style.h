#pragma once
// Shared look of the two windows: the design fonts with their fallbacks,
// fixed client sizes and placement in the middle of the screen.

#include <QSize>
#include <QStringList>

class QMainWindow;
class QWidget;

namespace zorm {

// Registers the forms' icons and logo (they live in a static library).
void InitResources();

// Gives each widget with a font of its own the design family when it is
// installed as a scalable face, otherwise the closest installed stand-in, at
// the same size.
void UseDesignFont(QWidget* window);

// A main window whose client area (below the menu) is exactly clientSize and
// that cannot be resized or maximised.
void FixClientSize(QMainWindow* window, QWidget* client, QSize clientSize);

// Moves a top-level window to the middle of its screen.
void CentreOnScreen(QWidget* window);

}  // namespace zorm
