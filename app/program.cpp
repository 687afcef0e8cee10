// Entry point of the window: answers --version and --help without a display,
// sets the application title, creates the main window and the hidden About
// window, opens the skin named on the command line, and runs the event loop.

#include <QApplication>
#include <cstdio>
#include <memory>

#include "About.h"
#include "failure_display.h"
#include "main.h"
#include "startup.h"
#include "window_style.h"

int main(int argc, char** argv) {
    // Before QApplication, which needs a display: Qt's own options are still
    // on the line here, so only --version and --help are taken from it.
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i) rawArguments.append(QString::fromLocal8Bit(argv[i]));
    const StartupArguments early = ParseStartupArguments(rawArguments);
    if (early.version) {
        std::printf("zorm-skin-manager %s\n", ZORM_VERSION);
        return 0;
    }
    if (early.help) {
        std::printf("%s", kStartupUsage);
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);
    const StartupArguments startup = ParseStartupArguments(QApplication::arguments());
    if (!startup.error.isEmpty()) {
        std::fprintf(stderr, "zorm-skin-manager: %s\n%s", qPrintable(startup.error), kStartupUsage);
        return 2;
    }

    QtUserInteraction dialogs;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    try {
        form1 = std::make_unique<TForm1>(dialogs);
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
    if (startup.skin) OpenAtStartup(*form1, *startup.skin);
    QApplication::exec();
    return 0;
}
