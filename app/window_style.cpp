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
// Faces that stand in for a design face where it is not installed, closest
// first. "PT Sans" (Debian's fonts-paratype, which the package depends on)
// sets every caption at 8 points within a pixel or two of the width "MS Sans
// Serif" gives it, so each text keeps to its place; the faces after it are
// wider ("File Size (bytes):" overruns the value beside it by one or two
// pixels in Liberation Sans, by ten in DejaVu Sans). "Arial" has its
// metric-compatible faces.
const QStringList kDialogFallbacks = {QStringLiteral("PT Sans"),  QStringLiteral("Liberation Sans"),
                                      QStringLiteral("Arimo"),    QStringLiteral("Nimbus Sans"),
                                      QStringLiteral("FreeSans"), QStringLiteral("DejaVu Sans")};
const QStringList kArialFallbacks = {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                     QStringLiteral("Nimbus Sans"),     QStringLiteral("FreeSans"),
                                     QStringLiteral("PT Sans"),         QStringLiteral("DejaVu Sans")};

QString installedFamily(const QString& designFamily) {
    // A bitmap-only face of the design name (one made for another system,
    // registered by hand) has no sizes for a screen of scale factor 2.
    if (QFontDatabase::hasFamily(designFamily) && QFontDatabase::isSmoothlyScalable(designFamily)) return designFamily;
    const QStringList& fallbacks =
        designFamily.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0 ? kArialFallbacks : kDialogFallbacks;
    for (const QString& family : fallbacks)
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
