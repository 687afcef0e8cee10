#include "startup.h"

#include <QFileInfo>
#include <QTimer>

#include "main.h"

StartupArguments ParseStartupArguments(const QStringList& args) {
    StartupArguments result;
    bool optionsEnded = false;
    // Every argument is looked at, even after an error, so that --version is
    // found whatever else the line holds.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && arg == QLatin1String("--version")) {
            result.version = true;
        } else if (!optionsEnded && (arg == QLatin1String("--help") || arg == QLatin1String("-h"))) {
            result.help = true;
        } else if (!optionsEnded && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            if (result.error.isEmpty()) result.error = QStringLiteral("unknown option %1").arg(arg);
        } else if (arg.isEmpty()) {
            if (result.error.isEmpty()) result.error = QStringLiteral("empty skin name");
        } else if (result.skin) {
            if (result.error.isEmpty()) result.error = QStringLiteral("more than one skin: %1").arg(arg);
        } else {
            result.skin = arg;
        }
    }
    return result;
}

void OpenAtStartup(TForm1& form, const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QTimer::singleShot(0, &form, [&form, absolute] { form.openSkin(absolute); });
}
