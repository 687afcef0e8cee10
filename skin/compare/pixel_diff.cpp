#include "skin/pixel_diff.h"

#include <algorithm>
#include <stdexcept>

namespace skin {

std::string DescribeChangedPixels(const PixelDiff& diff) {
    const PixelBox& box = diff.box;
    return std::to_string(diff.changed) + (diff.changed == 1 ? " pixel" : " pixels") + " changed in " +
           std::to_string(box.width) + " x " + std::to_string(box.height) + " at (" + std::to_string(box.x) + ", " +
           std::to_string(box.y) + ")";
}

PixelDiff DiffPixels(const RgbaPicture& a, const RgbaPicture& b) {
    RequireConsistent(a);
    RequireConsistent(b);
    if (a.width != b.width || a.height != b.height)
        throw std::invalid_argument("pixels of pictures of two sizes cannot be compared");
    PixelDiff diff;
    uint32_t left = a.width, top = a.height, right = 0, bottom = 0;  // right and bottom exclusive
    for (uint32_t y = 0; y < a.height; ++y) {
        const uint32_t* rowA = a.pixels.data() + size_t{y} * a.width;
        const uint32_t* rowB = b.pixels.data() + size_t{y} * a.width;
        for (uint32_t x = 0; x < a.width; ++x) {
            if (rowA[x] == rowB[x]) continue;
            ++diff.changed;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    if (diff.changed != 0) diff.box = {left, top, right - left, bottom - top};
    return diff;
}

}  // namespace skin
