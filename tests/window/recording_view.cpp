/*
 * Stands in for the real window while the window logic is tested. Each call the logic makes
 * through the WindowView interface stores its effect in a public member and then adds a line to
 * log, so a test can check either the final state or the order of the calls. Nothing is drawn, and
 * nothing here calls back into the logic: a row selected through this class does not produce a
 * click. The enum printers serve both the log lines and GoogleTest's failure messages, so changing
 * a printed name also changes what calls() finds.
 */
#include "recording_view.h"

#include <sstream>

namespace window {

// It has to stay in the enum's own namespace, where GoogleTest finds it by argument-dependent
// lookup. The switch has no default, so a compiler can warn about a value added without a name;
// such a value prints as its number in "ValueLabel(...)".
void PrintTo(ValueLabel label, std::ostream* out) {
    switch (label) {
    case ValueLabel::PictureId: *out << "PictureId"; return;
    case ValueLabel::PictureLength: *out << "PictureLength"; return;
    case ValueLabel::PictureSize: *out << "PictureSize"; return;
    case ValueLabel::ObjectCount: *out << "ObjectCount"; return;
    case ValueLabel::PictureCount: *out << "PictureCount"; return;
    case ValueLabel::SkinSize: *out << "SkinSize"; return;
    }
    *out << "ValueLabel(" << static_cast<int>(label) << ")";
}

void PrintTo(MenuCommand item, std::ostream* out) {
    switch (item) {
    case MenuCommand::Open: *out << "Open"; return;
    case MenuCommand::SaveAs: *out << "SaveAs"; return;
    case MenuCommand::ExtractAll: *out << "ExtractAll"; return;
    case MenuCommand::ImportFolder: *out << "ImportFolder"; return;
    case MenuCommand::ExportAllPng: *out << "ExportAllPng"; return;
    case MenuCommand::CompareWith: *out << "CompareWith"; return;
    case MenuCommand::Undo: *out << "Undo"; return;
    case MenuCommand::Redo: *out << "Redo"; return;
    case MenuCommand::RevertPicture: *out << "RevertPicture"; return;
    case MenuCommand::ApplyModPack: *out << "ApplyModPack"; return;
    case MenuCommand::MakeModPack: *out << "MakeModPack"; return;
    }
    *out << "MenuCommand(" << static_cast<int>(item) << ")";
}

}  // namespace window

namespace windowtest {

using window::MenuCommand;
using window::ValueLabel;

namespace {
std::string nameOf(ValueLabel label) {
    std::ostringstream out;
    window::PrintTo(label, &out);
    return out.str();
}
std::string nameOf(MenuCommand item) {
    std::ostringstream out;
    window::PrintTo(item, &out);
    return out.str();
}
}  // namespace

RecordingView::RecordingView() {
    // The form's design captions, which the logic must replace before anything shows.
    labels = {{ValueLabel::PictureId, "Label4"},     {ValueLabel::PictureLength, "Label5"},
              {ValueLabel::PictureSize, "Label6"},   {ValueLabel::ObjectCount, "Label11"},
              {ValueLabel::PictureCount, "Label12"}, {ValueLabel::SkinSize, "Label14"}};
    // enabled() reads the map with at(), which throws for a missing key, so a new command must be
    // added to this list as well. The same holds for labels above and label().
    for (MenuCommand item : {MenuCommand::Open, MenuCommand::SaveAs, MenuCommand::ExtractAll, MenuCommand::ImportFolder,
                             MenuCommand::ExportAllPng, MenuCommand::CompareWith, MenuCommand::Undo, MenuCommand::Redo,
                             MenuCommand::RevertPicture, MenuCommand::ApplyModPack, MenuCommand::MakeModPack})
        menu[item] = true;
}

void RecordingView::setLabel(ValueLabel label, const std::string& text) {
    labels[label] = text;
    log.push_back("label " + nameOf(label) + " " + text);
}

// An emptied list has no selected row, so the selection goes back to -1 with it. appendCalls is
// left alone and counts across clears.
void RecordingView::clearList() {
    listNames.clear();
    selectedRow = -1;
    log.push_back("clear");
}

// Names go behind those already there, so a list can be filled in batches. The log gives the size
// of the batch, not the total: batches of 3 and 2 leave "append 3" and "append 2".
void RecordingView::appendListItems(const std::vector<std::string>& names) {
    listNames.insert(listNames.end(), names.begin(), names.end());
    ++appendCalls;
    log.push_back("append " + std::to_string(names.size()));
}

void RecordingView::selectListRow(int row) {
    selectedRow = row;
    log.push_back("select " + std::to_string(row));
}

void RecordingView::showPicture(const skin::Bitmap& shown) {
    picture = shown;
    log.push_back("picture " + std::to_string(shown.width()) + " x " + std::to_string(shown.height()));
}

void RecordingView::setProgressRange(int minimum, int maximum, int position) {
    progressMinimum = minimum;
    progressMaximum = maximum;
    progressPosition = position;
    log.push_back("range " + std::to_string(minimum) + " " + std::to_string(maximum) + " " + std::to_string(position));
}

// The position is stored either way, and the log line is the same for both, so a test about
// painting has to look at positionsPainted and lastPositionPainted.
void RecordingView::setProgressPosition(int position, bool paintNow) {
    progressPosition = position;
    if (paintNow) ++positionsPainted;
    lastPositionPainted = paintNow;
    log.push_back("position " + std::to_string(position));
}

void RecordingView::enableMenuItem(MenuCommand item, bool enabled) {
    menu[item] = enabled;
    log.push_back("menu " + nameOf(item) + (enabled ? " on" : " off"));
}

void RecordingView::setMainWindowEnabled(bool enabled) {
    mainWindowEnabled = enabled;
    log.push_back(enabled ? "main on" : "main off");
}

void RecordingView::showAbout() {
    aboutShown = true;
    log.push_back("about shown");
}

void RecordingView::hideAbout() {
    aboutShown = false;
    log.push_back("about hidden");
}

void RecordingView::endRun() {
    runEnded = true;
    log.push_back("end");
}

void RecordingView::showOverview() {
    ++overviewsShown;
    log.push_back("overview shown");
}

void RecordingView::overviewChanged() {
    ++overviewRefills;
    log.push_back("overview refill");
}

// Indices are kept in the order they came, repeats included, so a picture reported twice can be
// told from one reported once.
void RecordingView::overviewPictureChanged(int index) {
    overviewPicturesChanged.push_back(index);
    log.push_back("overview picture " + std::to_string(index));
}

void RecordingView::overviewMarkChanged() {
    ++overviewMarkMoves;
    log.push_back("overview mark");
}
void RecordingView::showSideBySide(const window::SideBySide& shown) {
    sideBySides.push_back(shown);
    log.push_back("side by side " + shown.caption);
}

std::vector<std::string> RecordingView::pictureLabels() const {
    return {label(ValueLabel::PictureId), label(ValueLabel::PictureLength), label(ValueLabel::PictureSize)};
}

std::vector<std::string> RecordingView::skinLabels() const {
    return {label(ValueLabel::SkinSize), label(ValueLabel::ObjectCount), label(ValueLabel::PictureCount)};
}

// The prefix must stand at the start of the line: "picture " finds "picture 2 x 113" but not
// "overview picture 1". A line shorter than the prefix does not match.
std::vector<std::string> RecordingView::calls(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : log)
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    return found;
}

}  // namespace windowtest
