/*
 * Replaces the global operator new and delete with versions that count the bytes in use and their
 * highest level. Each allocation stores its requested size in front of the block, and the matching
 * release reads it back to lower the count. The heapmeter functions read or reset these counters
 * and keep the measurement that exceeded its input size the most. Plain and over-aligned blocks
 * use prefixes of different lengths, so each must be freed through its own kind of delete.
 */
#include "heap_meter.h"

#include <cstdint>
#include <cstdlib>
#include <new>

// Every block carries a 16-byte prefix with its size, so delete can subtract
// it; 16 keeps the alignment malloc gives.
namespace {
constexpr size_t kPrefix = 16;
size_t g_live = 0;
size_t g_peak = 0;
heapmeter::Excess g_excess;

void* allocate(size_t n) {
    // Memory comes from malloc, since using new here would call back into this function.
    void* block = std::malloc(n + kPrefix);
    if (block == nullptr) return nullptr;
    *static_cast<size_t*>(block) = n;
    // Counts the requested bytes without the prefix; release subtracts the same number.
    g_live += n;
    if (g_live > g_peak) g_peak = g_live;
    return static_cast<unsigned char*>(block) + kPrefix;
}

void release(void* p) {
    if (p == nullptr) return;
    // Steps back from the caller's pointer to the address malloc returned, which is the one free
    // needs.
    void* block = static_cast<unsigned char*>(p) - kPrefix;
    g_live -= *static_cast<size_t*>(block);
    std::free(block);
}

void* allocateOrThrow(size_t n) {
    void* p = allocate(n);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

// Over-aligned blocks (the load's arena asks for 2 MiB) carry a prefix of one
// alignment, so that what follows it keeps the alignment asked for.
void* allocateAligned(size_t n, std::align_val_t alignment) {
    const auto a = static_cast<size_t>(alignment);
    if (n > SIZE_MAX - a) return nullptr;
    // Rounds prefix plus data up to a multiple of the alignment, as aligned_alloc expects. With n
    // = 100 and a = 64, 227 / 64 * 64 gives 192: 64 for the prefix and 128 for the data.
    void* block = std::aligned_alloc(a, (n + a + a - 1) / a * a);
    if (block == nullptr) return nullptr;
    *static_cast<size_t*>(block) = n;
    g_live += n;
    if (g_live > g_peak) g_peak = g_live;
    return static_cast<unsigned char*>(block) + a;
}

void releaseAligned(void* p, std::align_val_t alignment) {
    if (p == nullptr) return;
    // The alignment must equal the one used to allocate, because it is also the prefix length.
    void* block = static_cast<unsigned char*>(p) - static_cast<size_t>(alignment);
    g_live -= *static_cast<size_t*>(block);
    std::free(block);
}

void* allocateAlignedOrThrow(size_t n, std::align_val_t alignment) {
    void* p = allocateAligned(n, alignment);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
}  // namespace

namespace heapmeter {
size_t liveBytes() { return g_live; }
size_t peakBytes() { return g_peak; }
// Lowers the peak to the current level, not to 0, so later growth is measured from what is already
// live.
void resetPeak() { g_peak = g_live; }

void record(size_t inputSize, size_t peakAboveStart) {
    // Signed, because a peak smaller than the input gives a negative excess.
    long long above = static_cast<long long>(peakAboveStart) - static_cast<long long>(inputSize);
    // The first measurement is kept even when negative; later ones must be strictly larger. After
    // 5000 bytes for an input of 1000 (excess 4000), 12000 for 10000 (excess 2000) changes
    // nothing.
    if (!g_excess.recorded || above > g_excess.bytesAboveInput) {
        g_excess = {above, inputSize, peakAboveStart, true};
    }
}

Excess takeRecord() {
    Excess e = g_excess;
    // Clears the recorded flag too, so the next record call starts a new maximum.
    g_excess = {};
    return e;
}
}  // namespace heapmeter

void* operator new(size_t n) { return allocateOrThrow(n); }
void* operator new[](size_t n) { return allocateOrThrow(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
// The size argument is ignored, as the prefix already holds it.
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void* operator new(size_t n, std::align_val_t a) { return allocateAlignedOrThrow(n, a); }
void* operator new[](size_t n, std::align_val_t a) { return allocateAlignedOrThrow(n, a); }
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned(n, a); }
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned(n, a); }
void operator delete(void* p, std::align_val_t a) noexcept { releaseAligned(p, a); }
void operator delete[](void* p, std::align_val_t a) noexcept { releaseAligned(p, a); }
void operator delete(void* p, size_t, std::align_val_t a) noexcept { releaseAligned(p, a); }
void operator delete[](void* p, size_t, std::align_val_t a) noexcept { releaseAligned(p, a); }
void operator delete(void* p, std::align_val_t a, const std::nothrow_t&) noexcept { releaseAligned(p, a); }
void operator delete[](void* p, std::align_val_t a, const std::nothrow_t&) noexcept { releaseAligned(p, a); }
