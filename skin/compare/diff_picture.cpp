/*
 * Draws where two RGBA pictures differ, as a single highlighted picture or as three panels in a
 * row. Both public functions check their inputs and then ask canvas for an opaque background,
 * which is where the size limit is enforced, before the pixels are allocated. DiffPicture gets its
 * third panel from HighlightChanges and pastes all three from left to right.
 */
#include "skin/diff_picture.h"

#include <algorithm>
#include <cstdint>

#include "skin/checked_math.h"

namespace skin {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// The pixel's grey level lifted two thirds of the way to white.
uint32_t faded(uint32_t pixel) {
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    // The weights add up to 1000, so white stays 255. Alpha plays no part.
    const uint32_t grey = (r * 299 + g * 587 + b * 114) / 1000;
    // Levels end up between 170 and 255: black gives (0 + 510) / 3 = 170, and pure red, with grey
    // 76, gives 195.
    const uint32_t level = (grey + 2 * 255) / 3;
    return kOpaque | level << 16 | level << 8 | level;
}

bool inside(const RgbaPicture& p, uint32_t x, uint32_t y) { return x < p.width && y < p.height; }
// Does no bounds check, so callers test inside first. The row offset is widened to size_t before
// multiplying.
uint32_t at(const RgbaPicture& p, uint32_t x, uint32_t y) { return p.pixels[size_t{y} * p.width + x]; }

// A blank opaque canvas of width x height, or none when its pixels would
// take more than kMaxDecodedPixelBytes.
std::optional<RgbaPicture> canvas(uint64_t width, uint64_t height) {
    const std::optional<uint64_t> pixels = checkedMul(width, height);
    const std::optional<uint64_t> bytes = pixels ? checkedMul(*pixels, 4) : std::nullopt;
    // The sides arrive as 64 bits so that a sum of panel widths can be judged here before it is
    // narrowed.
    if (width > UINT32_MAX || height > UINT32_MAX || !bytes || *bytes > kMaxDecodedPixelBytes) return std::nullopt;
    RgbaPicture out{.width = static_cast<uint32_t>(width),
                    .height = static_cast<uint32_t>(height),
                    .pixels = {},
                    .hasAlpha = false};
    out.pixels.resize(static_cast<size_t>(*pixels), kDiffBackground);
    return out;
}

// Does not clip: the panel must fit into the canvas at left.
void paste(RgbaPicture& canvas, const RgbaPicture& panel, uint32_t left) {
    for (uint32_t y = 0; y < panel.height; ++y) {
        for (uint32_t x = 0; x < panel.width; ++x)
            canvas.pixels[size_t{y} * canvas.width + left + x] = kOpaque | at(panel, x, y);
    }
}

}  // namespace

std::optional<RgbaPicture> HighlightChanges(const RgbaPicture& a, const RgbaPicture& b) {
    RequireConsistent(a);
    RequireConsistent(b);
    std::optional<RgbaPicture> out = canvas(std::max(a.width, b.width), std::max(a.height, b.height));
    if (!out) return std::nullopt;
    for (uint32_t y = 0; y < out->height; ++y) {
        for (uint32_t x = 0; x < out->width; ++x) {
            const bool inA = inside(a, x, y), inB = inside(b, x, y);
            // Neither picture covers this spot, so the background stays: with 10 x 2 and 2 x 10,
            // pixel (5, 5) is such a one.
            if (!inA && !inB) continue;
            // The order matters: once inA equals inB, both are true, and only then are both pixels
            // read.
            const bool changed = inA != inB || at(a, x, y) != at(b, x, y);
            out->pixels[size_t{y} * out->width + x] = changed ? kChangedPixelColour : faded(at(b, x, y));
        }
    }
    return out;
}

std::optional<RgbaPicture> DiffPicture(const RgbaPicture& a, const RgbaPicture& b) {
    RequireConsistent(a);
    RequireConsistent(b);
    const uint64_t changesWidth = std::max(a.width, b.width);
    // Three 32-bit widths and the gaps cannot overflow 64 bits.
    std::optional<RgbaPicture> out =
        canvas(uint64_t{a.width} + b.width + changesWidth + 2 * kDiffPanelGap, std::max(a.height, b.height));
    if (!out) return std::nullopt;
    const std::optional<RgbaPicture> changes = HighlightChanges(a, b);  // no larger than out
    paste(*out, a, 0);
    paste(*out, b, a.width + kDiffPanelGap);
    // For widths 100 and 80 the canvas is 288 wide and the panels start at 0, 104 and 188.
    paste(*out, *changes, a.width + b.width + 2 * kDiffPanelGap);
    return out;
}

}  // namespace skin
