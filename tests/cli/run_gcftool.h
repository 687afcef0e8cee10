#pragma once
// Runs the gcftool program with arguments and collects what it printed.

#include <string>
#include <vector>

namespace clitest {

struct Outcome {
    int exitCode = -1;
    std::string out;  // standard output
    std::string err;  // standard error
};

// Standard input and output are files, never a terminal, as in scripts.
Outcome runGcftool(const std::vector<std::string>& arguments);

#ifndef _WIN32
// The same with standard output going to stdoutPath (a device such as
// /dev/full); Outcome::out stays empty.
Outcome runGcftool(const std::vector<std::string>& arguments, const std::string& stdoutPath);
#endif

}  // namespace clitest
