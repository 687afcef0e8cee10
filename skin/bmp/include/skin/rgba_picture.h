#pragma once
// A picture as plain 8-bit red, green, blue and alpha values: what the folder
// import reads from any picture file, and what the PNG export writes.

#include <cstdint>
#include <memory>
#include <vector>

#include "skin/bitmap.h"

namespace skin {

struct RgbaPicture {
    uint32_t width = 0;
    uint32_t height = 0;
    // width x height values 0xAARRGGBB, rows top to bottom.
    std::vector<uint32_t> pixels;
    // False: every alpha is 0xFF and the source had no alpha to give.
    bool hasAlpha = false;
};

// Raises std::invalid_argument unless pixels holds width x height values: a
// fault of the caller, never of a file.
void RequireConsistent(const RgbaPicture& picture);

// The picture's pixels with the alpha it carries. Only a 32-bit picture
// carries alpha: the fourth byte of each pixel (the top byte, when the colour
// masks leave it free), and only when those bytes are neither all 0 nor all
// 255. All 0 is an ordinary opaque picture whose spare byte was left clear,
// the common case; all 255 says no more than opaque.
RgbaPicture ToRgba(const Bitmap& picture);

// The pixels ToRgba gives, a row at a time: for going through a large
// picture without holding it whole as RGBA. An RLE picture, which carries no
// alpha, is expanded whole.
class RgbaRows {
public:
    explicit RgbaRows(const Bitmap& picture);
    ~RgbaRows();
    RgbaRows(const RgbaRows&) = delete;
    RgbaRows& operator=(const RgbaRows&) = delete;

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    bool hasAlpha() const;
    // Row y (0 is the top one) as width() values at out.
    void read(uint32_t y, uint32_t* out);
    // Row y, valid until the next call.
    const uint32_t* row(uint32_t y);

private:
    struct Rows;
    // Row y: converted into out, or where an expanded RLE picture holds it.
    const uint32_t* rowAt(uint32_t y, uint32_t* out);

    uint32_t width_ = 0;
    uint32_t height_ = 0;
    std::unique_ptr<Rows> rows_;
};

// An RGBA picture as a BMP file of its own: 24 bits, or 32 bits with the
// alpha in the fourth byte when it has alpha. What a PNG becomes when it is
// stored as it is.
std::vector<unsigned char> EncodeRgbaAsBmp(const RgbaPicture& picture);

}  // namespace skin
