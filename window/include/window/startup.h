#pragma once
// The window program's command line: `zorm-skin-manager [SKIN]`, `--version`
// and `--help`. A skin named here is opened through the Open command's own
// path once the window shows, as if it had been chosen in the Open dialog.

#include <optional>
#include <string>
#include <vector>

namespace window {

struct StartupArguments {
    bool version = false;
    bool help = false;
    std::optional<std::string> skin;
    std::string error;  // empty when the arguments are valid
};

// args without the program's name, UTF-8. "--" ends the options, so a skin
// whose name starts with '-' can be given after it. Every argument is looked
// at, even after an error, so that --version is found whatever else the line
// holds.
StartupArguments ParseStartupArguments(const std::vector<std::string>& args);

// The skin path as the Open dialog would answer it: made absolute against the
// current folder.
std::string StartupSkinPath(const std::string& skin);

}  // namespace window
