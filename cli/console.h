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

// On Windows: standard output and error write their bytes as they are (no
// CR before each LF, so output is the same as on Linux) and a console shows
// them as UTF-8. Elsewhere there is nothing to do.
void PrepareConsole();

// Whether standard error is a terminal (the progress bar draws only there).
bool ErrorIsTerminal();

}  // namespace gcftool
