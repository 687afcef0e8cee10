#pragma once
// The figures table the benchmarks print: one row per operation, as a
// Markdown table so that it reads in a terminal and pastes into the notes.

#include <cstdio>
#include <string>

namespace bench {

struct ReportRow {
    std::string operation;
    std::string time;      // the operation's figure, with its unit
    std::string baseline;  // what it is compared with, and that figure
    std::string ratio;
    std::string target;
    bool met = false;
};

inline void printHeader() {
    std::printf("| Operation | Time | Baseline | Ratio | Target | Met |\n");
    std::printf("|---|---:|---|---:|---|---|\n");
}

inline void printRow(const ReportRow& r) {
    std::printf("| %s | %s | %s | %s | %s | %s |\n", r.operation.c_str(), r.time.c_str(), r.baseline.c_str(),
                r.ratio.c_str(), r.target.c_str(),
                r.target == "-" ? "-"
                : r.met         ? "yes"
                                : "NO");
    std::fflush(stdout);
}

inline std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace bench
