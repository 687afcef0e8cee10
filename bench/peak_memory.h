#pragma once
// Runs a program to completion and reports its peak resident memory.

#include <string>
#include <vector>

namespace bench {

struct ChildRun {
    long peakResidentKiB = 0;  // ru_maxrss of the child
    double seconds = 0;
    int exitStatus = -1;  // -1 when it did not exit normally
};

// Runs argv[0] with argv, its output discarded.
ChildRun runMeasured(const std::vector<std::string>& argv);

}  // namespace bench
