#include "window_style.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>

static void initZormResources() { Q_INIT_RESOURCE(zorm_resources); }

namespace zorm {

void InitResources() { initZormResources(); }

namespace {
// Faces that stand in for the design faces where those are not installed,
// narrowest first, so that labels keep to their places.
const QStringList kSansFallbacks = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                    QStringLiteral("Nimbus Sans"), QStringLiteral("FreeSans"),
                                    QStringLiteral("DejaVu Sans")};

QString installedFamily(const QString& designFamily) {
    if (QFontDatabase::hasFamily(designFamily)) return designFamily;
    for (const QString& family : kSansFallbacks)
        if (QFontDatabase::hasFamily(family)) return family;
    return designFamily;  // the font matcher then picks a sans-serif face
}

void useInstalledFamily(QWidget* widget) {
    if (!widget->testAttribute(Qt::WA_SetFont)) return;  // inherits its window's font
    QFont font = widget->font();
    font.setFamily(installedFamily(font.family()));
    font.setStyleHint(QFont::SansSerif);
    widget->setFont(font);
}
}  // namespace

void UseDesignFont(QWidget* window) {
    useInstalledFamily(window);
    for (QWidget* child : window->findChildren<QWidget*>()) useInstalledFamily(child);
}

void FixClientSize(QMainWindow* window, QWidget* client, QSize clientSize) {
    client->setFixedSize(clientSize);
    const int menuHeight = window->menuBar() ? window->menuBar()->sizeHint().height() : 0;
    window->setFixedSize(clientSize.width(), clientSize.height() + menuHeight);
}

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize frame = window->frameSize().isValid() ? window->frameSize() : window->size();
    window->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

}  // namespace zorm
