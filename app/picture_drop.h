#pragma once
// Files dropped on the main window. What a drop may carry and what it does is
// the window logic's (window::SkinManager::acceptsDrop and dropFiles): a
// picture over the picture panel, a skin anywhere. Here the drag's local
// files and the place it points at are handed over, and the action is taken
// once the drop is over.

#include <QString>
#include <string>
#include <vector>

class QMimeData;
class QWidget;
class TForm1;

namespace zorm {

// The files a drag carries, as the window logic takes paths; empty when any
// of them is not a local file (a web address, for one).
std::vector<std::string> LocalFilesOf(const QMimeData* data);

// Makes form take drops; the picture panel is the form table's drop frames
// (window::form::kDropPanelFrames).
void AcceptDrops(TForm1& form);

}  // namespace zorm
