// Entry point of the window: sets the application title, creates the main
// window and the hidden About window, and runs the event loop.

#include <QApplication>
#include <memory>

#include "About.h"
#include "failure_display.h"
#include "main.h"
#include "screenshot_hook.h"
#include "window_style.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);

    QtUserInteraction dialogs;
    const std::optional<ScreenshotRequest> screenshot = ScreenshotRequestFromEnvironment();
    std::unique_ptr<ScreenshotInteraction> screenshotAnswers;
    UserInteraction* interaction = &dialogs;
    if (screenshot) {
        screenshotAnswers = std::make_unique<ScreenshotInteraction>(screenshot->skin);
        interaction = screenshotAnswers.get();
    }

    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    try {
        form1 = std::make_unique<TForm1>(*interaction);
        dialogs.setOwner(form1.get());
        form2 = std::make_unique<TForm2>(form1.get());
        form1->setAboutWindow(form2.get());
    } catch (...) {
        // A window that cannot be created ends the run after the failure box.
        zorm::ShowCurrentFailure(dialogs);
        return 0;
    }

    zorm::CentreOnScreen(form1.get());
    form1->show();
    if (screenshot) {
        ScheduleScreenshot(*form1, *screenshot, *screenshotAnswers);
        return QApplication::exec();
    }
    QApplication::exec();
    return 0;
}
