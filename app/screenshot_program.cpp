// zorm-screenshot [--overview | --compare OTHER | --import FOLDER |
// --apply-pack PACK] [--row N] SKIN OUT: the main window (or the overview,
// the overview comparing SKIN with OTHER, the import dialog on FOLDER or
// with the plan of the mod pack PACK, or row N's side-by-side window)
// with SKIN open, saved as the PNG file OUT (scripts/screenshot.sh). Exit
// status 0, or 1 when the skin failed or the picture could not be written, 2
// for bad arguments.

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
    ScreenshotRequest request;
    request.overview = args.removeAll(QStringLiteral("--overview")) > 0;
    // An option with its value: taken out of args, empty when absent.
    const auto valueOf = [&args](const QString& option) {
        const qsizetype at = args.indexOf(option);
        if (at < 0 || at + 1 >= args.size()) return QString();
        const QString value = args[at + 1];
        args.remove(at, 2);
        return value;
    };
    request.compareWith = valueOf(QStringLiteral("--compare"));
    request.importFolder = valueOf(QStringLiteral("--import"));
    request.applyPack = valueOf(QStringLiteral("--apply-pack"));
    const QString row = valueOf(QStringLiteral("--row"));
    request.row = row.isEmpty() ? -1 : row.toInt();
    if (args.size() != 2) {
        std::fprintf(stderr,
                     "usage: zorm-screenshot [--overview | --compare OTHER | --import FOLDER | --apply-pack PACK] "
                     "[--row N] SKIN OUT.png\n");
        return 2;
    }
    request.skin = args[0];
    request.out = args[1];
    ScreenshotInteraction answers(zorm::PathOf(request.skin), request);
    TForm1 form1(answers);
    TForm2 form2(form1.manager());
    form1.setAboutWindow(&form2);
    zorm::CentreOnScreen(&form1);
    form1.show();
    ScheduleScreenshot(form1, request, answers);
    return QApplication::exec();
}
