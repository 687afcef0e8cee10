// win32_open_bench --skin FILE [--repetitions N]: File > Open of a large skin
// in the Win32 main window, shown on the screen, timed from the open
// dialog's answer to the list filled and painted (when "Done. File was
// opened!" is about to show), against the load alone: skin::LoadSkin into a
// fresh document. The two run alternately; their medians and ratio are
// printed. Goal: the window takes at most 1.5 times the load.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "main_window.h"
#include "menu_bar.h"
#include "skin/skin_loader.h"
#include "window/texts.h"

namespace {

using Clock = std::chrono::steady_clock;

// The user of the benchmark: answers the open dialog with the skin and notes
// when it answered and when the outcome is announced.
class TimedAnswers final : public window::DecliningInteraction {
public:
    explicit TimedAnswers(std::string skin) : skin_(std::move(skin)) {}
    std::optional<std::string> openFileName(const std::string&, const std::string&, const std::string&) override {
        answered = Clock::now();
        return skin_;
    }
    void message(const std::string& text, const std::string&) override {
        if (text == window::text::kOpened) listed = Clock::now();
    }
    void showFailure(const std::string& text) override {
        std::fprintf(stderr, "win32_open_bench: %s\n", text.c_str());
        std::exit(1);
    }
    Clock::time_point answered{};
    Clock::time_point listed{};

private:
    std::string skin_;
};

void pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

double openInWindow(const std::string& skin, size_t expectedRows) {
    TimedAnswers answers(skin);
    win32::TForm1 form(GetModuleHandleW(nullptr), answers);
    form.show();
    pump();
    SendMessageW(form.handle(), WM_COMMAND, MAKEWPARAM(win32::MenuItemId("Open1"), 0), 0);
    const auto rows = static_cast<size_t>(SendMessageW(form.control("ListBox1"), LB_GETCOUNT, 0, 0));
    if (rows != expectedRows || answers.listed == Clock::time_point{}) {
        std::fprintf(stderr, "win32_open_bench: the window listed %zu of %zu pictures\n", rows, expectedRows);
        std::exit(1);
    }
    pump();
    return std::chrono::duration<double>(answers.listed - answers.answered).count();
}

double loadAlone(const std::string& skin) {
    skin::SkinDocument doc;
    return bench::secondsOf([&] {
        if (skin::LoadSkin(doc, skin) != skin::LoadResult::Loaded) {
            std::fprintf(stderr, "win32_open_bench: cannot load %s\n", skin.c_str());
            std::exit(1);
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::string skin;
    int repetitions = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--skin") skin = argv[i + 1];
        else if (name == "--repetitions") repetitions = std::atoi(argv[i + 1]);
    }
    if (skin.empty() || repetitions < 1) {
        std::fprintf(stderr, "usage: win32_open_bench --skin FILE [--repetitions N]\n");
        return 2;
    }
    skin::SkinDocument probe;
    if (skin::LoadSkin(probe, skin) != skin::LoadResult::Loaded) {
        std::fprintf(stderr, "win32_open_bench: cannot load %s\n", skin.c_str());
        return 1;
    }
    const size_t rows = probe.entries().size();
    probe = skin::SkinDocument();

    // One untimed round of each warms the file cache and the allocator; then
    // they alternate which goes first.
    openInWindow(skin, rows);
    loadAlone(skin);
    std::vector<double> window;
    std::vector<double> load;
    for (int r = 0; r < repetitions; ++r) {
        if (r % 2 == 0) {
            window.push_back(openInWindow(skin, rows));
            load.push_back(loadAlone(skin));
        } else {
            load.push_back(loadAlone(skin));
            window.push_back(openInWindow(skin, rows));
        }
    }
    const double windowMedian = bench::median(window);
    const double loadMedian = bench::median(load);
    std::printf("pictures: %zu, repetitions: %d\n", rows, repetitions);
    std::printf("open in the window, answer to list filled: median %.1f ms (fastest %.1f, slowest %.1f)\n",
                windowMedian * 1e3, bench::fastest(window) * 1e3, bench::slowest(window) * 1e3);
    std::printf("LoadSkin alone:                            median %.1f ms (fastest %.1f, slowest %.1f)\n",
                loadMedian * 1e3, bench::fastest(load) * 1e3, bench::slowest(load) * 1e3);
    std::printf("ratio: %.2f (goal <= 1.5)\n", windowMedian / loadMedian);
    return 0;
}
