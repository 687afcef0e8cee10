#pragma once
// What gcftool needs from the system around it: its arguments as UTF-8 and
// output streams that carry bytes unchanged, on every system.

#include <string>
#include <vector>

namespace gcftool {

// The program's arguments, program name first, in UTF-8. On Windows they are
// taken from the wide command line: the narrow argv is in the local code
// page, which cannot hold every file name.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// For the run of the program, on Windows: standard output and error write
// their bytes as they are (no CR before each LF, so output is the same as on
// Linux) and a console shows them as UTF-8; the console's own code page is
// given back at the end, as the console outlives the program. Elsewhere there
// is nothing to do.
class ConsoleSession {
public:
    ConsoleSession();
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

private:
    unsigned int previousCodePage_ = 0;
};

// Whether standard error is a terminal (the progress bar draws only there).
bool ErrorIsTerminal();

}  // namespace gcftool
