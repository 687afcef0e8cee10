#include "screenshot_hook.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "main_window.h"
#include "overview_window.h"

void ScheduleScreenshot(TForm1& form, const ScreenshotRequest& request, ScreenshotInteraction& interaction) {
    QTimer::singleShot(0, &form, [&form, request] {
        form.Open1Click();
        if (request.overview) form.Overview1Click();
    });
    // Give the window manager and the first paint a moment before the grab.
    QTimer::singleShot(500, &form, [&form, request, &interaction] {
        for (const std::string& failure : interaction.failures) std::fprintf(stderr, "%s\n", failure.c_str());
        QWidget* shown = &form;
        if (request.overview) shown = form.findChild<OverviewWindow*>();
        const bool saved = shown && shown->grab().save(request.out, "PNG");
        if (!saved) std::fprintf(stderr, "Cannot write %s\n", qPrintable(request.out));
        QCoreApplication::exit(saved && interaction.failures.empty() ? 0 : 1);
    });
}
