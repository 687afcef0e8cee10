// window-bench --skin FILE [--repetitions N]: the main window on a large
// skin, offscreen (QT_QPA_PLATFORM=offscreen unless set):
// - File > Open: the time from the Open dialog's answer to the list filled
//   (the command done, the outcome box answered, the first picture
//   shown and the events it queued handled), in a new window each round,
//   against LoadSkin alone into a fresh document with the silent observer,
//   the two alternating; target <= 1.5 times the load;
// - for every picture, the time from selecting its row to the picture painted
//   (target <= 5 ms, median <= 1 ms), and the processor time the process
//   spent on it (its threads together), which other work on the machine
//   does not lengthen;
// - the window's peak resident memory.

#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QListWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "main_window.h"
#include "picture_view.h"
#include "report.h"
#include "skin/skin_loader.h"
#include "window/user_interaction.h"

namespace {

using Clock = std::chrono::steady_clock;

double processCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Answers the Open dialog with the skin, noting when, and everything else
// without showing anything: the benchmark has no user.
class AnsweringInteraction final : public window::DecliningInteraction {
public:
    explicit AnsweringInteraction(std::string skin) : skin_(std::move(skin)) {}
    std::optional<std::string> openFileName(const std::string&, const std::string&, const std::string&) override {
        answered = Clock::now();
        return skin_;
    }
    void showFailure(const std::string& text) override {
        std::fprintf(stderr, "window-bench: %s\n", text.c_str());
        std::exit(1);
    }

    Clock::time_point answered;

private:
    std::string skin_;
};

std::unique_ptr<TForm1> newWindow(window::UserInteraction& interaction) {
    auto window = std::make_unique<TForm1>(interaction);
    window->resize(800, 600);
    window->show();
    QApplication::processEvents();
    return window;
}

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
    AnsweringInteraction interaction(skinPath);

    // A run opens one skin: every round opens it in a window of its own. The
    // window is made and the previous one (with its skin) released untimed,
    // and no two skins are held at once.
    std::unique_ptr<TForm1> window;
    const auto openInNewWindow = [&] {
        window.reset();
        window = newWindow(interaction);
        window->Open1Click();
        QApplication::processEvents();
    };
    const bench::Timings open = bench::compare(
        repetitions,
        [&] {
            openInNewWindow();
            return std::chrono::duration<double>(Clock::now() - interaction.answered).count();
        },
        [&] {
            window.reset();
            auto doc = std::make_unique<skin::SkinDocument>();
            const double seconds = bench::secondsOf([&] {
                if (skin::LoadSkin(*doc, skinPath) != skin::LoadResult::Loaded) {
                    std::fprintf(stderr, "window-bench: cannot load %s\n", skinPath.c_str());
                    std::exit(1);
                }
            });
            doc.reset();
            return seconds;
        });

    if (!window) openInNewWindow();
    auto* list = window->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    auto* view = window->findChild<PictureView*>(QStringLiteral("Image1"));
    if (!list || !view) {
        std::fprintf(stderr, "window-bench: the window has no ListBox1 or Image1\n");
        return 1;
    }
    const int count = list->count();
    if (count == 0) {
        std::fprintf(stderr, "window-bench: no picture listed\n");
        return 1;
    }

    // Per picture, the median over the repetitions of: select the row, let
    // the window handle it, paint the view now.
    std::vector<std::vector<double>> perPicture(static_cast<size_t>(count)), cpuPerPicture(perPicture.size());
    for (int r = 0; r < repetitions; ++r) {
        for (int i = 0; i < count; ++i) {
            const int row = (i + 1) % count;  // row 0 is selected after the open
            const double cpuBefore = processCpuSeconds();
            perPicture[static_cast<size_t>(row)].push_back(bench::secondsOf([&] {
                list->setCurrentRow(row);
                view->repaint();
            }));
            cpuPerPicture[static_cast<size_t>(row)].push_back(processCpuSeconds() - cpuBefore);
        }
    }
    std::vector<double> medians, cpuMedians;
    for (const auto& runs : perPicture) medians.push_back(bench::median(runs));
    for (const auto& runs : cpuPerPicture) cpuMedians.push_back(bench::median(runs));
    const double slowest = bench::slowest(medians);
    std::vector<double> sorted = medians;
    std::sort(sorted.begin(), sorted.end());
    const double p95 = sorted[sorted.size() * 95 / 100];
    const auto over = std::count_if(medians.begin(), medians.end(), [](double m) { return m > 0.005; });

    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    const double fileMiB = static_cast<double>(std::filesystem::file_size(skinPath)) / (1024.0 * 1024.0);
    const double peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;

    const double openSeconds = bench::median(open.operation);
    const double loadSeconds = bench::median(open.baseline);
    const double ratio = openSeconds / loadSeconds;
    const auto spread = [](const std::vector<double>& runs) {
        return bench::format(" (%.0f-", bench::fastest(runs) * 1e3) +
               bench::format("%.0f)", bench::slowest(runs) * 1e3);
    };
    std::printf("Window, offscreen, on %s: %d pictures, %.1f MiB; medians of %d rounds\n\n", skinPath.c_str(), count,
                fileMiB, repetitions);
    bench::printHeader();
    bench::printRow({"window: Open dialog's answer to list filled",
                     bench::format("%.1f ms", openSeconds * 1e3) + spread(open.operation),
                     bench::format("LoadSkin alone: %.1f ms", loadSeconds * 1e3) + spread(open.baseline),
                     bench::format("%.2f", ratio), "<= 1.5x", ratio <= 1.5});
    bench::printRow(
        {"window: select to shown, median over pictures", bench::format("%.2f ms", bench::median(medians) * 1e3),
         bench::format("95th percentile %.2f ms, ", p95 * 1e3) + bench::format("slowest %.2f ms, ", slowest * 1e3) +
             bench::format("%.0f pictures over 5 ms", static_cast<double>(over)),
         "-", "<= 5 ms, median <= 1 ms", slowest <= 0.005 && bench::median(medians) <= 0.001});
    bench::printRow({"window: select to shown, processor time",
                     bench::format("%.2f ms", bench::median(cpuMedians) * 1e3),
                     bench::format("slowest picture %.2f ms", bench::slowest(cpuMedians) * 1e3), "-", "-", false});
    bench::printRow({"window: peak resident memory", bench::format("%.1f MiB", peakMiB),
                     bench::format("file size: %.1f MiB", fileMiB), bench::format("%+.1f MiB", peakMiB - fileMiB),
                     "<= file + 64 MiB", peakMiB <= fileMiB + 64});
    return 0;
}
