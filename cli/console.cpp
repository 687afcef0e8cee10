/*
 * Fits arguments and standard streams to the platform: on Windows the wide command line is
 * re-encoded as UTF-8 and a session object switches stream modes and code page; elsewhere argv is
 * copied as it is.
 */
#include "console.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "skin/utf8_path.h"
#else
#include <unistd.h>
#endif

namespace gcftool {

#ifdef _WIN32
std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // Falls back to the narrow arguments, which may not be UTF-8.
    if (!wide) return {argv, argv + argc};
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        arguments.push_back(skin::Utf8FromPath(std::filesystem::path(std::wstring(wide[i]))));
    // The array and its strings are one allocation, so a single free releases both, once the
    // copies are made.
    LocalFree(wide);
    return arguments;
}

ConsoleSession::ConsoleSession() : previousCodePage_(GetConsoleOutputCP()) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // 0: no console (output to files or pipes), nothing to set.
    if (previousCodePage_ != 0) SetConsoleOutputCP(CP_UTF8);
}

ConsoleSession::~ConsoleSession() {
    // Flushed before the code page is restored, or buffered UTF-8 text would reach the console
    // under the old one.
    std::fflush(stdout);
    std::fflush(stderr);
    if (previousCodePage_ != 0) SetConsoleOutputCP(previousCodePage_);
}

bool ErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }
#else
std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

ConsoleSession::ConsoleSession() = default;
ConsoleSession::~ConsoleSession() = default;

bool ErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }
#endif

}  // namespace gcftool
