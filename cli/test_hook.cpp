/*
 * Passes write progress on to another observer and, in POSIX test builds, signals its own process
 * after a chosen record. The constructor reads the settings once; progressPosition acts on them.
 */
#include "test_hook.h"

#if defined(ZORM_TEST_HOOKS) && !defined(_WIN32)
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "skin/temporary_file.h"
#endif

namespace gcftool {

#if defined(ZORM_TEST_HOOKS) && !defined(_WIN32)
namespace {

// The variable's value as a number from 0 to INT_MAX; nothing when unset or
// not wholly such a number.
std::optional<int> numberIn(const char* variable) {
    const char* text = std::getenv(variable);
    if (!text || *text == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // Trailing text such as "12x" leaves end short of the terminator; errno catches values beyond
    // long.
    if (errno != 0 || *end != '\0' || value < 0 || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

WriteReports::WriteReports(skin::SkinObserver& shown) : shown_(shown) {
    // When unset, stopAfter_ stays -1, which no record from 0 matches.
    if (const std::optional<int> record = numberIn("ZORM_TEST_SIGNAL_AFTER_RECORD")) {
        stopAfter_ = *record;
        signal_ = numberIn("ZORM_TEST_SIGNAL").value_or(SIGTERM);
    }
    if (numberIn("ZORM_TEST_NAMED_TEMPORARY_FILES") == 1) skin::AllowUnnamedTemporaryFiles(false);
}

void WriteReports::progressPosition(int position) {
    // Forwarded first, so the record is shown before the signal can end the program.
    shown_.progressPosition(position);
    if (position == stopAfter_) ::kill(::getpid(), signal_);
}
#else
WriteReports::WriteReports(skin::SkinObserver& shown) : shown_(shown) {}

void WriteReports::progressPosition(int position) { shown_.progressPosition(position); }
#endif

}  // namespace gcftool
