#pragma once
// RGBA pictures for tests: an opaque pattern that differs at every pixel and
// for every seed, and a copy with chosen pixels painted over.

#include <cstdint>
#include <utility>
#include <vector>

#include "skin/rgba_picture.h"

namespace testsupport {

skin::RgbaPicture patternPicture(uint32_t width, uint32_t height, uint32_t seed);

// picture with the pixels at (x, y) set to colour.
skin::RgbaPicture paintedPicture(skin::RgbaPicture picture, const std::vector<std::pair<uint32_t, uint32_t>>& at,
                                 uint32_t colour = 0xFF102030u);

// Small BMPs for skins that differ in a picture: patternPicture(width, 3,
// seed) encoded, and the same with pixel (1, 1) painted.
std::vector<unsigned char> patternBmp(uint32_t width, uint32_t seed);
std::vector<unsigned char> paintedPatternBmp(uint32_t width, uint32_t seed);

}  // namespace testsupport
