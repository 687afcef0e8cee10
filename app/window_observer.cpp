#include "window_observer.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

namespace {
// Ranges up to this many steps repaint on every step; longer ones at most
// once per interval, so painting never dominates a long load.
constexpr int kRepaintEveryStepUpTo = 100;
constexpr qint64 kRepaintIntervalMs = 30;
}  // namespace

void WindowObserver::skinSize(int64_t bytes) {
    t_.size->setText(QString::number(static_cast<qlonglong>(bytes)));
    t_.size->repaint();
}

void WindowObserver::pictureCount(uint16_t count) {
    t_.pictureCount->setText(QString::number(count));
    t_.pictureCount->repaint();
}

void WindowObserver::objectCount(uint16_t count) {
    t_.objectCount->setText(QString::number(count));
    t_.objectCount->repaint();
}

void WindowObserver::progressRange(int minimum, int maximum, int position) {
    // An empty range would turn the bar into a busy indicator; show it empty.
    if (maximum <= minimum) maximum = minimum + 1;
    t_.progress->setRange(minimum, maximum);
    t_.progress->setValue(position);
    repaintProgress(true);
}

void WindowObserver::pictureListed(const std::string& displayName) {
    t_.list->addItem(QString::fromStdString(displayName));
}

void WindowObserver::progressPosition(int position) {
    t_.progress->setValue(position);
    repaintProgress(t_.progress->maximum() - t_.progress->minimum() <= kRepaintEveryStepUpTo);
}

void WindowObserver::repaintProgress(bool now) {
    if (!now && sinceRepaint_.isValid() && sinceRepaint_.elapsed() < kRepaintIntervalMs) return;
    t_.progress->repaint();
    sinceRepaint_.start();
}
