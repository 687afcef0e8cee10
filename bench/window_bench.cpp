// window-bench --skin FILE [--repetitions N]: the main window on a large
// skin, offscreen (QT_QPA_PLATFORM=offscreen unless set): the time from
// asking to open the skin to its list filled, then for every picture the
// time from selecting its row to the picture painted, and the window's peak
// resident memory. Targets: select to shown <= 5 ms.

#include <sys/resource.h>

#include <QApplication>
#include <QListWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "main.h"
#include "picture_view.h"
#include "report.h"
#include "user_interaction.h"

namespace {

// Answers every question without showing anything: the benchmark has no user.
class SilentInteraction final : public DecliningInteraction {
public:
    void showFailure(const QString& text) override {
        std::fprintf(stderr, "window-bench: %s\n", text.toLocal8Bit().constData());
        std::exit(1);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::string skinPath;
    int repetitions = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--skin") skinPath = argv[i + 1];
        else if (name == "--repetitions") repetitions = std::atoi(argv[i + 1]);
    }
    if (skinPath.empty() || repetitions < 1) {
        std::fprintf(stderr, "usage: window-bench --skin FILE [--repetitions N]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SilentInteraction interaction;
    TForm1 window(interaction);
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();

    auto* list = window.findChild<QListWidget*>(QStringLiteral("ListBox1"));
    auto* view = window.findChild<PictureView*>(QStringLiteral("Image1"));
    if (!list || !view) {
        std::fprintf(stderr, "window-bench: the window has no ListBox1 or Image1\n");
        return 1;
    }

    const double open = bench::secondsOf([&] {
        window.openSkin(QString::fromStdString(skinPath));
        QApplication::processEvents();
    });
    const int count = list->count();
    if (count == 0) {
        std::fprintf(stderr, "window-bench: no picture listed\n");
        return 1;
    }

    // Per picture, the median over the repetitions of: select the row, let
    // the window handle it, paint the view now.
    std::vector<std::vector<double>> perPicture(static_cast<size_t>(count));
    for (int r = 0; r < repetitions; ++r) {
        for (int i = 0; i < count; ++i) {
            const int row = (i + 1) % count;  // row 0 is selected after the open
            perPicture[static_cast<size_t>(row)].push_back(bench::secondsOf([&] {
                list->setCurrentRow(row);
                view->repaint();
            }));
        }
    }
    std::vector<double> medians;
    for (const auto& runs : perPicture) medians.push_back(bench::median(runs));
    const double slowest = bench::slowest(medians);
    std::vector<double> sorted = medians;
    std::sort(sorted.begin(), sorted.end());
    const double p95 = sorted[sorted.size() * 95 / 100];
    const auto over = std::count_if(medians.begin(), medians.end(), [](double m) { return m > 0.005; });

    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const double fileMiB = static_cast<double>(std::filesystem::file_size(skinPath)) / (1024.0 * 1024.0);
    const double peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;

    std::printf("Window, offscreen, on %s: %d pictures, %.1f MiB\n\n", skinPath.c_str(), count, fileMiB);
    bench::printHeader();
    bench::printRow({"window: open to list filled", bench::format("%.1f ms", open * 1e3), "-", "-", "-", true});
    bench::printRow(
        {"window: select to shown, median over pictures", bench::format("%.2f ms", bench::median(medians) * 1e3),
         bench::format("95th percentile %.2f ms, ", p95 * 1e3) + bench::format("slowest %.2f ms, ", slowest * 1e3) +
             bench::format("%.0f pictures over 5 ms", static_cast<double>(over)),
         "-", "<= 5 ms", slowest <= 0.005});
    bench::printRow({"window: peak resident memory", bench::format("%.1f MiB", peakMiB),
                     bench::format("file size: %.1f MiB", fileMiB), bench::format("%+.1f MiB", peakMiB - fileMiB),
                     "<= file + 64 MiB", peakMiB <= fileMiB + 64});
    return 0;
}
