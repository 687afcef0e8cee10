/*
 * Passes write progress on to another observer and, in test builds, stops after a chosen record,
 * either by signalling its own process or by waiting to be ended. The constructor reads the
 * settings once; progressPosition acts on them.
 */
#include "test_stop_point.h"

#ifdef ZORM_TEST_HOOKS
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "skin/temporary_file.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif
#endif

namespace gcftool {

#ifdef ZORM_TEST_HOOKS
namespace {

// The variable's value as a number from 0 to INT_MAX; nothing when unset or
// not wholly such a number.
std::optional<int> numberIn(const char* variable) {
    const char* text = std::getenv(variable);
    if (!text || *text == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // Refuses trailing text such as "12x", and through errno values too large for long.
    if (errno != 0 || *end != '\0' || value < 0 || value > INT_MAX) return std::nullopt;
    return static_cast<int>(value);
}

[[noreturn]] void waitToBeEnded(int record) {
    // Printed and flushed before the wait, so whoever reads standard error knows the record has
    // been reached.
    std::fprintf(stderr, "gcftool: stopped after record %d\n", record);
    std::fflush(stderr);
    // Loops because pause returns once a signal handler has returned.
    for (;;) {
#ifdef _WIN32
        Sleep(INFINITE);
#else
        pause();
#endif
    }
}

}  // namespace

WriteReports::WriteReports(skin::SkinObserver& shown) : shown_(shown) {
    if (const std::optional<int> record = numberIn("ZORM_TEST_STOP_AFTER_RECORD")) {
        stopAfter_ = *record;
#ifndef _WIN32
        // 0 when unset, which selects the wait.
        signal_ = numberIn("ZORM_TEST_SIGNAL").value_or(0);
#endif
    }
    if (numberIn("ZORM_TEST_NAMED_TEMPORARY_FILES") == 1) skin::AllowUnnamedTemporaryFiles(false);
}

void WriteReports::progressPosition(int position) {
    shown_.progressPosition(position);
    if (position != stopAfter_) return;
#ifndef _WIN32
    if (signal_ != 0) {
        ::kill(::getpid(), signal_);
        // Reached if the signal does not end the program at once; the write then goes on instead
        // of waiting.
        return;
    }
#endif
    waitToBeEnded(position);
}
#else
WriteReports::WriteReports(skin::SkinObserver& shown) : shown_(shown) {}

void WriteReports::progressPosition(int position) { shown_.progressPosition(position); }
#endif

}  // namespace gcftool
