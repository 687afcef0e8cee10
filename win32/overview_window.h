#pragma once
// View > Overview in Win32: a window of its own, owned by the main window,
// with the filter box, the count line and a list view of thumbnails (Img-N
// and W x H beneath each). It shows window::Overview: the logic keeps which
// pictures the filter keeps and which thumbnail is marked; a click (or Enter)
// on a thumbnail selects that picture in the main window. In compare mode
// (File > Compare with...) differing pictures are marked, a chosen one opens
// side by side with its counterpart, and End comparison (or closing) leaves
// the mode.

#include <windows.h>

#include <memory>

namespace window {
class SkinManager;
}

namespace win32 {

class OverviewWindow {
public:
    OverviewWindow(HINSTANCE instance, HWND owner, window::SkinManager& manager);
    ~OverviewWindow();
    OverviewWindow(const OverviewWindow&) = delete;
    OverviewWindow& operator=(const OverviewWindow&) = delete;

    // Creates the window on first use, then shows and raises it.
    void show();
    // The rows, captions or count changed: the grid is filled afresh.
    void refresh();
    // Picture index was replaced: its thumbnail and caption are made again.
    void pictureChanged(int index);
    // The marked thumbnail changed.
    void markChanged();
    // Closes the window (when the main window closes).
    void close();

    // For tests: the window (nullptr before the first show), the list view
    // and the filter box.
    HWND handle() const;
    HWND grid() const;
    HWND filterBox() const;
    // Shown in compare mode only.
    HWND endComparisonButton() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace win32
