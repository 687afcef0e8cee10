/*
 * Counts the pixels that differ and finds their bounding box in one pass. Both DiffPixels
 * overloads check the sizes, feed ChangedPixels one pair of rows at a time from the top, and take
 * its result at the end; they differ in whether the rows lie in memory already or are converted as
 * they are needed.
 */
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

namespace {

// The changed pixels of rows compared one pair at a time, top row first.
class ChangedPixels {
public:
    // Left and top start past the last column and row, so the first changed pixel lowers them.
    explicit ChangedPixels(uint32_t width, uint32_t height) : left_(width), top_(height) {}

    void compareRow(uint32_t y, const uint32_t* rowA, const uint32_t* rowB, uint32_t width) {
        for (uint32_t x = 0; x < width; ++x) {
            if (rowA[x] == rowB[x]) continue;
            ++diff_.changed;
            left_ = std::min(left_, x);
            right_ = std::max(right_, x + 1);
            top_ = std::min(top_, y);
            // Plain assignment gives the maximum because the rows come in increasing y.
            bottom_ = y + 1;
        }
    }
    PixelDiff result() const {
        PixelDiff diff = diff_;
        // Changes at (4, 3) and (15, 10) give left 4, right 16, top 3, bottom 11: 12 x 8 at (4,
        // 3). With no change the subtraction would wrap, so the empty box is kept.
        if (diff.changed != 0) diff.box = {left_, top_, right_ - left_, bottom_ - top_};
        return diff;
    }

private:
    PixelDiff diff_;
    uint32_t left_, top_, right_ = 0, bottom_ = 0;  // right and bottom exclusive
};

void requireSameSize(uint64_t widthA, uint64_t heightA, uint64_t widthB, uint64_t heightB) {
    if (widthA != widthB || heightA != heightB)
        throw std::invalid_argument("pixels of pictures of two sizes cannot be compared");
}

}  // namespace

PixelDiff DiffPixels(const RgbaPicture& a, const RgbaPicture& b) {
    RequireConsistent(a);
    RequireConsistent(b);
    requireSameSize(a.width, a.height, b.width, b.height);
    ChangedPixels changes(a.width, a.height);
    // The row offset is computed in size_t, as y times width can exceed 32 bits.
    for (uint32_t y = 0; y < a.height; ++y)
        changes.compareRow(y, a.pixels.data() + size_t{y} * a.width, b.pixels.data() + size_t{y} * a.width, a.width);
    return changes.result();
}

PixelDiff DiffPixels(const Bitmap& a, const Bitmap& b) {
    RgbaRows rowsA(a), rowsB(b);
    requireSameSize(rowsA.width(), rowsA.height(), rowsB.width(), rowsB.height());
    ChangedPixels changes(rowsA.width(), rowsA.height());
    for (uint32_t y = 0; y < rowsA.height(); ++y) changes.compareRow(y, rowsA.row(y), rowsB.row(y), rowsA.width());
    return changes.result();
}

}  // namespace skin
