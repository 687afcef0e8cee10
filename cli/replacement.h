#pragma once
// --replace N=FILE.bmp: a picture of the loaded skin replaced by a BMP file,
// as the window's upload does it.

#include <cstddef>
#include <string>

#include "skin/picture_table.h"

namespace gcftool {

struct Replacement {
    size_t index;  // 0-based; the argument counts from 1 as in Img-N
    std::string file;
};

// Parses "N=FILE" with N a decimal number from 1; raises UsageError when
// malformed. The range is checked against the loaded skin by checkRange.
Replacement parseReplacement(const std::string& argument);
void checkRange(const Replacement& replacement, size_t pictureCount);

}  // namespace gcftool
