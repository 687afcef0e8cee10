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

}  // namespace skin
