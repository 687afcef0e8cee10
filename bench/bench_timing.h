#pragma once
// Wall-clock timing for whole-file operations: each operation and its
// baseline run alternately, several times, and are compared by their medians,
// which a single slow run (another process taking the core) does not move.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

inline double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

inline double fastest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}
inline double slowest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

struct Timings {
    std::vector<double> operation;
    std::vector<double> baseline;
};

// Runs one untimed round of each (warming caches and the allocator), then
// `repetitions` timed rounds, alternating which of the two goes first.
// Each callable times its own work with secondsOf and returns the seconds,
// so that set-up and clean-up stay outside the measurement.
inline Timings compare(int repetitions, const std::function<double()>& operation,
                       const std::function<double()>& baseline) {
    operation();
    baseline();
    Timings t;
    for (int r = 0; r < repetitions; ++r) {
        if (r % 2 == 0) {
            t.baseline.push_back(baseline());
            t.operation.push_back(operation());
        } else {
            t.operation.push_back(operation());
            t.baseline.push_back(baseline());
        }
    }
    return t;
}

}  // namespace bench
