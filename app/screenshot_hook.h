#pragma once
// The project's screenshot, kept apart from the window's own behaviour and
// out of the installed program: zorm-screenshot SKIN OUT (built next to the
// window, never installed) opens SKIN through the ordinary Open command (the
// dialog answered with the path, the Info box dismissed), saves a grab of the
// main window (or, with --overview, of View > Overview) as the PNG file OUT
// and quits.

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
};

// Answers the Open dialog with the skin and every box with OK; failures are
// kept to be printed.
class ScreenshotInteraction final : public window::DecliningInteraction {
public:
    explicit ScreenshotInteraction(std::string skin) : skin_(std::move(skin)) {}
    std::optional<std::string> openFileName(const std::string&, const std::string&) override { return skin_; }
    void showFailure(const std::string& text) override { failures.push_back(text); }

    std::vector<std::string> failures;

private:
    std::string skin_;
};

// Opens the skin once the event loop runs, then grabs and quits with status 0,
// or 1 when the skin failed or the picture could not be written.
void ScheduleScreenshot(TForm1& form, const ScreenshotRequest& request, ScreenshotInteraction& interaction);
