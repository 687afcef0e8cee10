#pragma once
// Shows the core's reports in the main window: the skin size and counts in the
// information labels, each listed name in the picture list, and the progress
// in the progress bar, repainted as it moves so long operations show progress.

#include <QElapsedTimer>

#include "skin/observer.h"

class QLabel;
class QListWidget;
class QProgressBar;

class WindowObserver final : public skin::SkinObserver {
public:
    struct Targets {
        QLabel* size;          // Label14
        QLabel* pictureCount;  // Label12
        QLabel* objectCount;   // Label11
        QListWidget* list;     // ListBox1
        QProgressBar* progress;
    };
    explicit WindowObserver(Targets targets) : t_(targets) {}

    void skinSize(int64_t bytes) override;
    void pictureCount(uint16_t count) override;
    void objectCount(uint16_t count) override;
    void progressRange(int minimum, int maximum, int position) override;
    void pictureListed(const std::string& displayName) override;
    void progressPosition(int position) override;

private:
    void repaintProgress(bool now);

    Targets t_;
    QElapsedTimer sinceRepaint_;
};
