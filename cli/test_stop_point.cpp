#include "test_stop_point.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace gcftool {

namespace {

// The record to stop after; 0 (never) when the variable is unset or not a
// positive number.
long stopRecord() {
    const char* value = std::getenv("ZORM_TEST_STOP_AFTER_RECORD");
    if (value == nullptr) return 0;
    char* end = nullptr;
    const long record = std::strtol(value, &end, 10);
    return end != value && *end == '\0' && record > 0 ? record : 0;
}

}  // namespace

void StopHereForTests() {
    static const long stopAfter = stopRecord();
    static long done = 0;
    if (stopAfter == 0 || ++done != stopAfter) return;
    std::fprintf(stderr, "gcftool: stopped after record %ld\n", done);
    std::fflush(stderr);
    for (;;) {
#ifdef _WIN32
        Sleep(INFINITE);
#else
        pause();
#endif
    }
}

}  // namespace gcftool
