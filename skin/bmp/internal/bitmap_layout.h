#pragma once
// Bitmap::Layout: what the decoder learnt from a BMP's headers, together with
// the BMP bytes themselves. The stored rows stay in those bytes; pixels are
// converted only when the picture is shown (toRgb32).
//
// Internal to the picture codec (bitmap_*.cpp); other code uses skin/bitmap.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "skin/bitmap.h"
#include "skin/bmp_fields.h"
#include "skin/byte_view.h"

namespace skin {

// Compression field of the info header.
enum class BmpCompression : uint32_t {
    Rgb = 0,        // plain rows
    Rle8 = 1,       // run-length encoded, 8 bits per pixel
    Rle4 = 2,       // run-length encoded, 4 bits per pixel
    BitFields = 3,  // plain rows of 16 or 32 bits, channels given by masks
};

using bmp::kCoreHeaderSize;
using bmp::kFileHeaderSize;
using bmp::kInfoHeaderSize;
using bmp::kMaskBytes;

struct Bitmap::Layout {
    ByteView bytes;  // the whole BMP as decoded, shared with whatever else holds its buffer

    uint32_t infoHeaderSize = 0;  // 12, 40, 52, 56, 108 or 124
    uint32_t width = 0;
    uint32_t height = 0;  // row count, always positive
    bool topDown = false;  // the stored height was negative
    uint16_t bitsPerPixel = 0;
    BmpCompression compression = BmpCompression::Rgb;

    // Channel masks of 16- and 32-bit pixels (the defaults when not bit fields).
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;

    uint32_t xPelsPerMeter = 0, yPelsPerMeter = 0;  // 0 for a 12-byte header

    size_t colourTableOffset = 0;
    uint32_t colourCount = 0;      // entries stored (and written back)
    uint32_t colourEntrySize = bmp::kQuadEntrySize;  // kTripleEntrySize after a 12-byte header

    size_t pixelOffset = 0;  // where the stored rows (or RLE data) begin
    uint64_t stride = 0;     // bytes per plain row, padded to 4
    uint64_t imageSize = 0;  // stride * height
    uint64_t encodedSize = 0;  // bytes encode() writes

    bool isRle() const {
        return compression == BmpCompression::Rle8 || compression == BmpCompression::Rle4;
    }
    bool bitFields() const { return compression == BmpCompression::BitFields; }
    // Stored bytes from the pixel offset to the end of the buffer.
    size_t pixelBytesAvailable() const {
        return pixelOffset < bytes.size() ? bytes.size() - pixelOffset : 0;
    }
};

namespace bitmap_detail {

// The colour table as 0xFFRRGGBB, 256 entries; indexes beyond the table are black.
std::array<uint32_t, 256> paletteColours(const Bitmap::Layout& layout);
// Expands RLE4/RLE8 data into out (width * height values, rows top to bottom).
void expandRle(const Bitmap::Layout& layout, uint32_t* out);

}  // namespace bitmap_detail

}  // namespace skin
