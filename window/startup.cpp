/*
 * Turns command-line words into flags, one optional skin name and the first error, and makes a
 * skin name an absolute path. Parsing runs to the end even after an error, so later flags still
 * count.
 */
#include "window/startup.h"

#include <filesystem>
#include <system_error>

#include "skin/utf8_path.h"
#include "window/texts.h"

namespace window {

StartupArguments ParseStartupArguments(const std::vector<std::string>& args) {
    StartupArguments result;
    bool optionsEnded = false;
    const auto fail = [&](const std::string& error) {
        if (result.error.empty()) result.error = error;
    };
    for (const std::string& arg : args) {
        if (!optionsEnded && arg == "--") {
            // Later words are taken as names: "-- -h" sets the skin to "-h".
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--version") {
            result.version = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            // A lone "-" fails the size test below and so becomes the skin name.
            result.help = true;
        } else if (!optionsEnded && arg.size() > 1 && arg.front() == '-') {
            fail(std::string(text::kUnknownOption) + arg);
        } else if (arg.empty()) {
            fail(std::string(text::kEmptySkinName));
        } else if (result.skin) {
            fail(std::string(text::kMoreThanOneSkin) + arg);
        } else {
            result.skin = arg;
        }
    }
    return result;
}

std::string StartupSkinPath(const std::string& skin) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(skin::PathFromUtf8(skin), error);
    // Without a current folder the name stays as given; opening it then says why.
    if (error) return skin;
    // Folds "." and ".." by text alone, so symbolic links are not resolved.
    return skin::Utf8FromPath(absolute.lexically_normal());
}

}  // namespace window
