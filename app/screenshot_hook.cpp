#include "screenshot_hook.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "main.h"

void ScheduleScreenshot(TForm1& form, const ScreenshotRequest& request, ScreenshotInteraction& interaction) {
    QTimer::singleShot(0, &form, [&form] { form.Open1Click(); });
    // Give the window manager and the first paint a moment before the grab.
    QTimer::singleShot(500, &form, [&form, request, &interaction] {
        for (const QString& failure : interaction.failures)
            std::fprintf(stderr, "%s\n", qPrintable(failure));
        const bool saved = form.grab().save(request.out, "PNG");
        if (!saved) std::fprintf(stderr, "Cannot write %s\n", qPrintable(request.out));
        QCoreApplication::exit(saved && interaction.failures.isEmpty() ? 0 : 1);
    });
}
