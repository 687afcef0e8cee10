// Entry point of the window: answers --version and --help without a display,
// sets the application title, creates the main window and the hidden About
// window, opens the skin named on the command line, and runs the event loop.

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "about_window.h"
#include "main_window.h"
#include "startup.h"
#include "user_interaction.h"
#include "window/failure_display.h"
#include "window/startup.h"
#include "window/texts.h"
#include "window_style.h"

int main(int argc, char** argv) {
    // Before QApplication, which needs a display: Qt's own options are still
    // on the line here, so only --version and --help are taken from it.
    const window::StartupArguments early =
        window::ParseStartupArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (early.version) {
        std::printf("zorm-skin-manager %s\n", ZORM_VERSION);
        return 0;
    }
    if (early.help) {
        std::printf("%s", window::text::kStartupUsage.data());
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(zorm::TextOf(window::text::kApplicationTitle));
    // The desktop finds the menu entry (and its icon) for the window by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(ZORM_APP_ID));
    // Qt's options are gone now; names are the file system's bytes again.
    std::vector<std::string> args;
    for (const QString& arg : QApplication::arguments().mid(1)) args.push_back(zorm::PathOf(arg));
    const window::StartupArguments startup = window::ParseStartupArguments(args);
    if (!startup.error.empty()) {
        std::fprintf(stderr, "zorm-skin-manager: %s\n%s", startup.error.c_str(), window::text::kStartupUsage.data());
        return 2;
    }

    QtUserInteraction dialogs;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    try {
        form1 = std::make_unique<TForm1>(dialogs);
        dialogs.setOwner(form1.get());
        form2 = std::make_unique<TForm2>(form1->manager());
        form1->setAboutWindow(form2.get());
    } catch (...) {
        // A window that cannot be created ends the run after the failure box.
        window::ShowCurrentFailure(dialogs);
        return 0;
    }

    zorm::CentreOnScreen(form1.get());
    form1->show();
    if (startup.skin) OpenAtStartup(*form1, *startup.skin);
    QApplication::exec();
    return 0;
}
