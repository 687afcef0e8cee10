/*
 * Drives the main window through its own commands, answers the dialogs they raise from a
 * ScreenshotRequest, and saves one widget as a PNG. The import dialog is grabbed inside
 * reviewImport, while its command is still running; the other windows are grabbed by a second
 * timer after the commands have returned. Both paths end the event loop with an exit status. The
 * interaction is captured by reference, so it must outlive both timers.
 */
#include "screenshot_hook.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "import_dialog.h"
#include "main_window.h"
#include "overview_window.h"
#include "side_by_side_window.h"
#include "user_interaction.h"
#include "window/overview.h"

namespace {
// Lets the windows be laid out and painted before a grab.
void settle() {
    // A nested event loop keeps layout and paint events running for half a second; a plain sleep
    // would hold them up.
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(QWidget* shown, const QString& out) {
    // A null widget, such as a window findChild did not find, counts as a failed save.
    const bool saved = shown && shown->grab().save(out, "PNG");
    if (!saved) std::fprintf(stderr, "Cannot write %s\n", qPrintable(out));
    return saved;
}
}  // namespace

std::optional<std::string> ScreenshotInteraction::openFileName(const std::string&, const std::string&,
                                                               const std::string&) {
    // The skin first; Compare with then asks for the other one.
    if (opened_++ == 0) return skin_;
    // The pack wins when both options are given. With neither, the answer is the same as from a
    // cancelled dialog.
    if (!request_.applyPack.isEmpty()) return zorm::PathOf(request_.applyPack);
    if (request_.compareWith.isEmpty()) return {};
    return zorm::PathOf(request_.compareWith);
}

std::optional<std::string> ScreenshotInteraction::folderName(const std::string&) {
    if (request_.importFolder.isEmpty()) return {};
    return zorm::PathOf(request_.importFolder);
}

bool ScreenshotInteraction::reviewImport(window::ImportReview& review) {
    ImportDialog dialog(review, *this);
    dialog.show();
    settle();
    QWidget* shown = &dialog;
    // Row 0 is a valid row; the default of -1 keeps the dialog itself as the widget to grab.
    if (request_.row >= 0) {
        shown = dialog.showRow(request_.row);
        settle();
    }
    grabbed = save(shown, request_.out);
    return false;
}

void ScheduleScreenshot(TForm1& form, const ScreenshotRequest& request, ScreenshotInteraction& interaction) {
    QTimer::singleShot(0, &form, [&form, request, &interaction] {
        form.Open1Click();
        if (!request.importFolder.isEmpty() || !request.applyPack.isEmpty()) {
            // The dialog is grabbed while it is up, inside the command.
            if (!request.importFolder.isEmpty()) form.ImportFolderClick();
            else form.manager().runMenuItem("ApplyModPack1", window::Activation::Menu);
            for (const std::string& failure : interaction.failures) std::fprintf(stderr, "%s\n", failure.c_str());
            // grabbed is still false when the command ended without reaching reviewImport, so that
            // run gives status 1 as well.
            QCoreApplication::exit(interaction.grabbed && interaction.failures.empty() ? 0 : 1);
            return;
        }
        if (!request.compareWith.isEmpty()) {
            form.CompareWith1Click();
            if (request.row >= 0) form.manager().overview().choose(form.manager().overview().rowOf(request.row));
        } else if (request.overview) {
            form.Overview1Click();
        }
        // Give the window manager and the first paint a moment before the grab.
        QTimer::singleShot(500, &form, [&form, request, &interaction] {
            for (const std::string& failure : interaction.failures) std::fprintf(stderr, "%s\n", failure.c_str());
            QWidget* shown = &form;
            if (request.overview || !request.compareWith.isEmpty()) shown = form.findChild<OverviewWindow*>();
            // Tested last so that it overrides the overview chosen just before when a row was
            // asked for.
            if (!request.compareWith.isEmpty() && request.row >= 0) shown = form.findChild<SideBySideWindow*>();
            const bool saved = save(shown, request.out);
            QCoreApplication::exit(saved && interaction.failures.empty() ? 0 : 1);
        });
    });
}
