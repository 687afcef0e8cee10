/*
 * Queues the opening of a skin, its path worked out before the wait.
 */
#include "startup.h"

#include <QTimer>

#include "main_window.h"
#include "window/startup.h"

void OpenAtStartup(TForm1& form, const std::string& skin) {
    QTimer::singleShot(0, &form, [&form, path = window::StartupSkinPath(skin)] { form.manager().openSkin(path); });
}
