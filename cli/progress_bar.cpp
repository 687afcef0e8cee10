/*
 * Draws load or write progress over a single terminal line: the range sets the scale, each
 * position redraws, and finish erases the line and switches drawing off.
 */
#include "progress_bar.h"

#include <algorithm>
#include <cstdio>

#include "console.h"

namespace gcftool {

namespace {
constexpr int kBarWidth = 30;
}

ProgressBar::ProgressBar(std::string label) : label_(std::move(label)), enabled_(ErrorIsTerminal()) {}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::progressRange(int minimum, int maximum, int position) {
    minimum_ = minimum;
    maximum_ = maximum;
    draw(position);
}

// The core reports position i after picture i, so the last report is
// maximum - 1; the bar shows pictures done, i + 1.
void ProgressBar::progressPosition(int position) { draw(position + 1); }

void ProgressBar::draw(int done) {
    if (!enabled_) return;
    // At least 1, so an empty range does not divide by zero.
    const int span = std::max(maximum_ - minimum_, 1);
    const int clamped = std::clamp(done - minimum_, 0, span);
    // With range 0 to 4 and one picture done, 1 * 30 / 4 gives 7 marks and 23 spaces.
    const int filled = static_cast<int>(static_cast<long long>(clamped) * kBarWidth / span);
    std::fprintf(stderr, "\r%s [%.*s%*s] %d/%d", label_.c_str(), filled, "##############################",
                 kBarWidth - filled, "", clamped, maximum_ - minimum_);
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressBar::finish() {
    if (enabled_ && drawn_) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
    }
    // Makes a second finish, such as the destructor's, do nothing.
    enabled_ = false;
}

}  // namespace gcftool
