#pragma once
// What the window logic asks of a window: show texts in the value labels,
// fill and select in the picture list, show a picture in the panel, move the
// progress bar, enable menu items, show and hide About, end the run, and
// follow the overview and its side-by-side pictures. A view only shows; it never decides. Texts are UTF-8.

#include <string>
#include <vector>

#include "skin/bitmap.h"
#include "window/side_by_side.h"

namespace window {

// The value labels the logic writes.
enum class ValueLabel {
    PictureId,      // Label4
    PictureLength,  // Label5
    PictureSize,    // Label6
    ObjectCount,    // Label11
    PictureCount,   // Label12
    SkinSize,       // Label14
};

// The menu items whose enabling the logic sets: the File menu's and the Edit menu's.
enum class MenuCommand {
    Open,
    SaveAs,
    ExtractAll,
    ImportFolder,
    ExportAllPng,
    CompareWith,
    Undo,
    Redo,
    RevertPicture,
    ApplyModPack,  // in builds with mod packs (ZORM_MOD_PACKS)
    MakeModPack,
};

class WindowView {
public:
    virtual ~WindowView() = default;

    // The label shows text at once (a long load shows its size and counts
    // before the pictures).
    virtual void setLabel(ValueLabel label, const std::string& text) = 0;

    // Empties the picture list.
    virtual void clearList() = 0;
    // Appends names to the picture list in one step.
    virtual void appendListItems(const std::vector<std::string>& names) = 0;
    // Selects row of the list (and makes it current) without reporting the
    // selection back: the logic shows the picture itself.
    virtual void selectListRow(int row) = 0;

    // The panel shows picture (its own copy); an empty picture clears it.
    virtual void showPicture(const skin::Bitmap& picture) = 0;

    // The progress bar's range and position. paintNow: the bar is repainted
    // at once, inside a long operation that holds the event loop.
    virtual void setProgressRange(int minimum, int maximum, int position) = 0;
    virtual void setProgressPosition(int position, bool paintNow) = 0;

    virtual void enableMenuItem(MenuCommand item, bool enabled) = 0;

    // Help > About: the main window is disabled while About is shown.
    virtual void setMainWindowEnabled(bool enabled) = 0;
    virtual void showAbout() = 0;
    virtual void hideAbout() = 0;

    // Ends the run: closes every window and leaves the event loop with exit
    // status 0. The logic has already asked whatever was to be asked.
    virtual void endRun() = 0;

    // View > Overview: opens (or raises) the overview window.
    virtual void showOverview() {}
    // The overview's rows, captions or count changed: fill its grid afresh
    // from Overview.
    virtual void overviewChanged() {}
    // Picture index changed (replaced): its thumbnail and caption are made again.
    virtual void overviewPictureChanged(int /*index*/) {}
    // The marked thumbnail changed (Overview::markedRow()).
    virtual void overviewMarkChanged() {}
    // Opens a window, owned by the overview, showing pictures side by side
    // (an item of compare mode).
    virtual void showSideBySide(const SideBySide& /*shown*/) {}
};

}  // namespace window
