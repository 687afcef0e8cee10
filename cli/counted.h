#pragma once
// "1 picture", "7 pictures": a count with its noun, singular for one.

#include <cstddef>
#include <string>

namespace gcftool {

inline std::string Counted(size_t count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace gcftool
