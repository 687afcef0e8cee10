#pragma once
// Counts the live bytes of the global operator new in replay programs, so a
// replay can show how much heap one load takes. Without ZORM_HEAP_METER (the
// libFuzzer build and the ASan replays) every call is a no-op and the
// sanitizers keep their own allocator checks.

#include <cstddef>

namespace heapmeter {

// The largest peakAboveStart - inputSize recorded, and its input size.
struct Excess {
    long long bytesAboveInput = 0;
    size_t inputSize = 0;
    size_t peak = 0;
    bool recorded = false;
};

#ifdef ZORM_HEAP_METER
inline constexpr bool kEnabled = true;
size_t liveBytes();
size_t peakBytes();
// Starts a new peak at the current live bytes.
void resetPeak();
// A target reports the heap one operation took for an input of inputSize bytes.
void record(size_t inputSize, size_t peakAboveStart);
// The record kept since the last call.
Excess takeRecord();
#else
inline constexpr bool kEnabled = false;
inline size_t liveBytes() { return 0; }
inline size_t peakBytes() { return 0; }
inline void resetPeak() {}
inline void record(size_t, size_t) {}
inline Excess takeRecord() { return {}; }
#endif

// Measures the heap taken between construction and report().
class Scope {
public:
    Scope() : start_(liveBytes()) { resetPeak(); }
    void report(size_t inputSize) const {
        size_t peak = peakBytes();
        record(inputSize, peak > start_ ? peak - start_ : 0);
    }

private:
    size_t start_;
};

}  // namespace heapmeter
