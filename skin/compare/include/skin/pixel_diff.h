#pragma once
// Which pixels of two pictures of one size differ: how many, and the
// smallest rectangle that holds them all.

#include <cstdint>
#include <string>

#include "skin/rgba_picture.h"

namespace skin {

// A rectangle of pixels, x and y from the top-left corner.
struct PixelBox {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;

    bool operator==(const PixelBox&) const = default;
};

struct PixelDiff {
    uint64_t changed = 0;  // pixels whose 0xAARRGGBB values differ
    PixelBox box{};        // all of them; empty (0 x 0 at 0, 0) when none
};

// Compares a and b pixel for pixel, alpha included. Raises
// std::invalid_argument when their sizes differ or either is inconsistent:
// pictures of two sizes have no pixels to pair.
PixelDiff DiffPixels(const RgbaPicture& a, const RgbaPicture& b);
// The same for ToRgba(a) and ToRgba(b), converting a row of each at a time.
PixelDiff DiffPixels(const Bitmap& a, const Bitmap& b);

// The changed pixels in words, as every front end shows them: "96 pixels
// changed in 12 x 8 at (4, 3)", "1 pixel changed in 1 x 1 at (0, 0)".
std::string DescribeChangedPixels(const PixelDiff& diff);

}  // namespace skin
