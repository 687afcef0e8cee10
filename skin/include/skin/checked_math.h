#pragma once
// Overflow-checked arithmetic for sizes read from files. Every length, offset
// and count taken from a skin or a BMP goes through these before it drives a
// seek, a copy or an allocation.

#include <cstdint>
#include <limits>
#include <optional>

namespace skin {

inline std::optional<uint64_t> checkedAdd(uint64_t a, uint64_t b) {
    if (a > std::numeric_limits<uint64_t>::max() - b) return std::nullopt;
    return a + b;
}

inline std::optional<uint64_t> checkedMul(uint64_t a, uint64_t b) {
    if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a) return std::nullopt;
    return a * b;
}

// The skin format adds a record offset to the data start as two 32-bit
// unsigned values; the sum wraps at 4 GiB exactly as the devices compute it.
inline uint32_t wrappingAdd32(uint32_t a, uint32_t b) {
    return static_cast<uint32_t>(a + b);
}

}  // namespace skin
