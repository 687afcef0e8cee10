/*
 * Computes pictures from coordinates and a seed, so the same arguments give the same pixels on
 * every run, and passes them to the skin library's BMP encoder for tests that need file bytes.
 */
#include "support/rgba_pattern.h"

namespace testsupport {

skin::RgbaPicture patternPicture(uint32_t width, uint32_t height, uint32_t seed) {
    skin::RgbaPicture p{.width = width, .height = height, .pixels = {}, .hasAlpha = false};
    p.pixels.reserve(size_t{width} * height);
    for (uint32_t y = 0; y < height; ++y) {
        // Pixels go in row by row, matching the y * width + x index used for painting. With seed
        // 0, pixel (1, 1) is 0xFF294301.
        for (uint32_t x = 0; x < width; ++x)
            p.pixels.push_back(0xFF000000u | ((x * 41 + seed) & 0xFF) << 16 | ((y * 67 + seed) & 0xFF) << 8 |
                               ((x * y + seed * 3) & 0xFF));
    }
    return p;
}

skin::RgbaPicture paintedPicture(skin::RgbaPicture picture, const std::vector<std::pair<uint32_t, uint32_t>>& at,
                                 uint32_t colour) {
    // at() throws for an index past the last pixel, but an x beyond the width lands in a later
    // row.
    for (const auto& [x, y] : at) picture.pixels.at(size_t{y} * picture.width + x) = colour;
    return picture;
}

std::vector<unsigned char> patternBmp(uint32_t width, uint32_t seed) {
    return skin::EncodeRgbaAsBmp(patternPicture(width, 3, seed));
}

std::vector<unsigned char> paintedPatternBmp(uint32_t width, uint32_t seed) {
    return skin::EncodeRgbaAsBmp(paintedPicture(patternPicture(width, 3, seed), {{1, 1}}, 0xFFE04021u));
}

}  // namespace testsupport
