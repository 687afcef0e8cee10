#pragma once
// A window without a toolkit for the window logic's tests: it keeps what a
// real window would show (labels, list, selection, picture, progress bar,
// menu items, About, the overview's notifications) and a log of the calls in
// the order they came.

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "skin/bitmap.h"
#include "window/window_view.h"

namespace window {
// Names in test output rather than numbers.
void PrintTo(ValueLabel label, std::ostream* out);
void PrintTo(MenuCommand item, std::ostream* out);
}  // namespace window

namespace windowtest {

class RecordingView final : public window::WindowView {
public:
    RecordingView();

    void setLabel(window::ValueLabel label, const std::string& text) override;
    void clearList() override;
    void appendListItems(const std::vector<std::string>& names) override;
    void selectListRow(int row) override;
    void showPicture(const skin::Bitmap& picture) override;
    void setProgressRange(int minimum, int maximum, int position) override;
    void setProgressPosition(int position, bool paintNow) override;
    void enableMenuItem(window::MenuCommand item, bool enabled) override;
    void setMainWindowEnabled(bool enabled) override;
    void showAbout() override;
    void hideAbout() override;
    void endRun() override;
    void showOverview() override;
    void overviewChanged() override;
    void overviewPictureChanged(int index) override;
    void overviewMarkChanged() override;
    void showSideBySide(const window::SideBySide& shown) override;

    const std::string& label(window::ValueLabel which) const { return labels.at(which); }
    bool enabled(window::MenuCommand item) const { return menu.at(item); }
    // The three picture labels: identifier, length, dimensions.
    std::vector<std::string> pictureLabels() const;
    // The three skin labels: size, object count, picture count.
    std::vector<std::string> skinLabels() const;
    // Log lines that start with prefix.
    std::vector<std::string> calls(const std::string& prefix) const;

    std::map<window::ValueLabel, std::string> labels;
    std::vector<std::string> listNames;
    int appendCalls = 0;
    int selectedRow = -1;
    skin::Bitmap picture;  // the panel's picture; empty: nothing shown
    int progressMinimum = 0;
    int progressMaximum = 100;  // the bar's design range
    int progressPosition = 0;
    int positionsPainted = 0;  // positions to be painted at once
    bool lastPositionPainted = false;
    // Every item enabled, as designed, until the logic says otherwise.
    std::map<window::MenuCommand, bool> menu;
    bool mainWindowEnabled = true;
    bool aboutShown = false;
    bool runEnded = false;
    int overviewsShown = 0;
    int overviewRefills = 0;
    std::vector<int> overviewPicturesChanged;
    int overviewMarkMoves = 0;
    std::vector<window::SideBySide> sideBySides;  // the side-by-side windows opened, in order
    // One line per call: "label SkinSize 1234", "append 3", "select 0", ...
    std::vector<std::string> log;
};

}  // namespace windowtest
