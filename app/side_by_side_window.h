#pragma once
// Pictures side by side in a window of their own (window::SideBySide): what
// the panels show and how they differ above the picture, which is enlarged
// by whole pixels when small and scrolled when large. Compare mode's items
// and the import plan's rows open one; it closes with its owner.

#include <QImage>
#include <QWidget>

#include "window/side_by_side.h"

class QLabel;
class QScrollArea;

class SideBySideWindow : public QWidget {
    Q_OBJECT
public:
    SideBySideWindow(const window::SideBySide& shown, QWidget* owner);

    // The picture as drawn (enlarged); null when there is none.
    const QImage& image() const { return image_; }
    QLabel* panelsLabel() const { return panels_; }
    QLabel* descriptionLabel() const { return description_; }

private:
    QImage image_;
    QLabel* panels_;
    QLabel* description_;
    QScrollArea* area_;
};
