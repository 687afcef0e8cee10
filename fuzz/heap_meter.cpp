#include "heap_meter.h"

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
    void* block = std::malloc(n + kPrefix);
    if (block == nullptr) return nullptr;
    *static_cast<size_t*>(block) = n;
    g_live += n;
    if (g_live > g_peak) g_peak = g_live;
    return static_cast<unsigned char*>(block) + kPrefix;
}

void release(void* p) {
    if (p == nullptr) return;
    void* block = static_cast<unsigned char*>(p) - kPrefix;
    g_live -= *static_cast<size_t*>(block);
    std::free(block);
}

void* allocateOrThrow(size_t n) {
    void* p = allocate(n);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
}  // namespace

namespace heapmeter {
size_t liveBytes() { return g_live; }
size_t peakBytes() { return g_peak; }
void resetPeak() { g_peak = g_live; }

void record(size_t inputSize, size_t peakAboveStart) {
    long long above = static_cast<long long>(peakAboveStart) - static_cast<long long>(inputSize);
    if (!g_excess.recorded || above > g_excess.bytesAboveInput) {
        g_excess = {above, inputSize, peakAboveStart, true};
    }
}

Excess takeRecord() {
    Excess e = g_excess;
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
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
