#pragma once
// --replace N=FILE: a picture of the loaded skin replaced by a BMP file, as the
// window's upload does it, or by a PNG file, as the folder import takes it.

#include <cstddef>
#include <string>
#include <vector>

#include "skin/picture_table.h"

namespace gcftool {

struct Replacement {
    size_t index;  // 0-based; the argument counts from 1 as in Img-N
    std::string file;
    std::string argument;  // as given, for messages
};

// Parses "N=FILE" with N a decimal number from 1; raises UsageError when
// malformed. The range is checked against the loaded skin by checkRange.
Replacement parseReplacement(const std::string& argument);
// One picture replaced twice in one command is a mistake, whichever file was
// meant; raises UsageError naming both arguments.
void requireDistinct(const std::vector<Replacement>& replacements);
void checkRange(const Replacement& replacement, size_t pictureCount);

}  // namespace gcftool
