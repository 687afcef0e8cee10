// zorm-screenshot [--overview] SKIN OUT: the main window (or the overview)
// with SKIN open, saved as the PNG file OUT (scripts/screenshot.sh). Exit status 0, or 1 when the skin failed
// or the picture could not be written, 2 for bad arguments.

#include <QApplication>
#include <cstdio>

#include "about_window.h"
#include "main_window.h"
#include "screenshot_hook.h"
#include "user_interaction.h"
#include "window/texts.h"
#include "window_style.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(zorm::TextOf(window::text::kApplicationTitle));
    QStringList args = QApplication::arguments().mid(1);
    const bool overview = args.removeAll(QStringLiteral("--overview")) > 0;
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zorm-screenshot [--overview] SKIN OUT.png\n");
        return 2;
    }
    const ScreenshotRequest request{args[0], args[1], overview};
    ScreenshotInteraction answers(zorm::PathOf(request.skin));
    TForm1 form1(answers);
    TForm2 form2(form1.manager());
    form1.setAboutWindow(&form2);
    zorm::CentreOnScreen(&form1);
    form1.show();
    ScheduleScreenshot(form1, request, answers);
    return QApplication::exec();
}
