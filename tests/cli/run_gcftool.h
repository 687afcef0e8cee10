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

#ifdef _WIN32
// One argument as the C runtime of the started program splits it back out:
// quoted, with backslashes doubled only where they precede a quote.
std::wstring QuotedArgument(const std::wstring& argument);
// The command line that starts gcftool with arguments.
std::wstring GcftoolCommandLine(const std::vector<std::string>& arguments);
#else
// The same with standard output going to stdoutPath (a device such as
// /dev/full); Outcome::out stays empty.
Outcome runGcftool(const std::vector<std::string>& arguments, const std::string& stdoutPath);
#endif

}  // namespace clitest
