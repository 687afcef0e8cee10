// The changed pixels of two pictures: their count and bounding box, and the
// picture that shows A, B and the changes side by side.

#include "skin/diff_picture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "skin/pixel_diff.h"

using namespace skin;

namespace {

RgbaPicture filled(uint32_t width, uint32_t height, uint32_t colour) {
    return {.width = width,
            .height = height,
            .pixels = std::vector<uint32_t>(size_t{width} * height, colour),
            .hasAlpha = false};
}

uint32_t at(const RgbaPicture& p, uint32_t x, uint32_t y) { return p.pixels.at(size_t{y} * p.width + x); }

TEST(DiffPixelsTest, CountsTheChangedPixelsAndBoundsThem) {
    const RgbaPicture a = filled(6, 5, 0xFF0000FFu);
    RgbaPicture b = a;
    b.pixels[1 * 6 + 4] = 0xFF00FF00u;
    b.pixels[3 * 6 + 2] = 0x7F0000FFu;  // alpha alone
    const PixelDiff diff = DiffPixels(a, b);
    EXPECT_EQ(diff.changed, 2u);
    EXPECT_EQ(diff.box, (PixelBox{.x = 2, .y = 1, .width = 3, .height = 3}));
    EXPECT_EQ(DiffPixels(a, a).changed, 0u);
    EXPECT_EQ(DiffPixels(a, a).box, PixelBox{});
    EXPECT_THROW(DiffPixels(a, filled(5, 6, 0xFF0000FFu)), std::invalid_argument);
}

TEST(DiffPictureTest, ShowsBothPicturesAndTheirChangesSideBySide) {
    const RgbaPicture a = filled(2, 1, 0xFF000000u);  // black
    RgbaPicture b = filled(3, 2, 0xFFFFFFFFu);        // white, larger
    b.pixels[0] = 0xFF000000u;                        // (0, 0) as in a
    const std::optional<RgbaPicture> picture = DiffPicture(a, b);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 2 + kDiffPanelGap + 3 + kDiffPanelGap + 3);
    EXPECT_EQ(picture->height, 2u);
    EXPECT_EQ(at(*picture, 0, 0), 0xFF000000u);      // a
    EXPECT_EQ(at(*picture, 0, 1), kDiffBackground);  // below a, which is one row high
    EXPECT_EQ(at(*picture, 2, 0), kDiffBackground);  // the gap
    EXPECT_EQ(at(*picture, 6, 0), 0xFF000000u);      // b
    EXPECT_EQ(at(*picture, 8, 1), 0xFFFFFFFFu);
    const uint32_t changes = 2 + 3 + 2 * kDiffPanelGap;
    // The pixel that is the same shows faded, every other one is changed:
    // it differs, or lies in b only.
    EXPECT_NE(at(*picture, changes, 0), kChangedPixelColour);
    EXPECT_EQ(at(*picture, changes + 1, 0), kChangedPixelColour);
    EXPECT_EQ(at(*picture, changes + 2, 0), kChangedPixelColour);
    EXPECT_EQ(at(*picture, changes, 1), kChangedPixelColour);
}

TEST(DiffPictureTest, APictureTooLargeToMakeIsNone) {
    // Each small, but the changes panel of a tall and a wide picture would
    // be 9000 x 9000.
    const RgbaPicture tall = filled(1, 9000, 0xFF000000u);
    const RgbaPicture wide = filled(9000, 1, 0xFF000000u);
    EXPECT_FALSE(HighlightChanges(tall, wide));
    EXPECT_FALSE(DiffPicture(tall, wide));
    EXPECT_TRUE(HighlightChanges(tall, tall));
}

}  // namespace
