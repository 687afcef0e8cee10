#pragma once
// The project's screenshot, kept apart from the window's own behaviour and
// out of the installed program: zorm-screenshot SKIN OUT (built next to the
// window, never installed) opens SKIN through the ordinary Open command (the
// dialog answered with the path, the Info box dismissed), saves a grab of the
// main window (or, with --overview, of View > Overview; with --compare OTHER,
// of the overview comparing SKIN with OTHER; with --import FOLDER, of File >
// Import Folder's dialog on FOLDER; with --apply-pack PACK, of File > Apply
// Mod Pack's plan of PACK) as the PNG file OUT and quits. With
// --row N the grab is of the side-by-side window of the compare overview's
// or the import plan's row N instead.

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "window/user_interaction.h"

class TForm1;

struct ScreenshotRequest {
    QString skin;
    QString out;
    bool overview = false;  // grab the overview window instead of the main window
    QString compareWith;    // grab the overview comparing the skin with this one
    QString importFolder;   // grab the import dialog on this folder
    QString applyPack;      // grab the import dialog with this mod pack's plan
    int row = -1;           // grab that row's side-by-side window instead
};

// Answers the Open dialog with the skin (and then Compare with's with the
// other skin, or Apply Mod Pack's with the pack), the folder dialog with the import folder, and every box with
// OK; failures are kept to be printed. The import dialog is grabbed while it
// is up, then cancelled.
class ScreenshotInteraction final : public window::DecliningInteraction {
public:
    ScreenshotInteraction(std::string skin, const ScreenshotRequest& request)
        : skin_(std::move(skin)), request_(request) {}
    std::optional<std::string> openFileName(const std::string&, const std::string&, const std::string&) override;
    std::optional<std::string> folderName(const std::string&) override;
    bool reviewImport(window::ImportReview& review) override;
    void showFailure(const std::string& text) override { failures.push_back(text); }

    std::vector<std::string> failures;
    bool grabbed = false;  // the import dialog (or its row) was saved

private:
    std::string skin_;
    const ScreenshotRequest& request_;
    int opened_ = 0;
};

// Opens the skin once the event loop runs, then grabs and quits with status 0,
// or 1 when the skin failed or the picture could not be written.
void ScheduleScreenshot(TForm1& form, const ScreenshotRequest& request, ScreenshotInteraction& interaction);
