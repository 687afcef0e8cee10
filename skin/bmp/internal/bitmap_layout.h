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
#include "skin/bmp_header.h"
#include "skin/byte_view.h"

namespace skin {

using BmpCompression = bmp::Compression;

using bmp::kCoreHeaderSize;
using bmp::kFileHeaderSize;
using bmp::kInfoHeaderSize;
using bmp::kMaskBytes;

// The decoder's reading of the headers (bmp_header.h) and the bytes it read.
struct Bitmap::Layout : bmp::DecoderReading {
    ByteView bytes;  // the whole BMP as decoded, shared with whatever else holds its buffer

    // Stored bytes from the pixel offset to the end of the buffer.
    size_t pixelBytesAvailable() const { return pixelOffset < bytes.size() ? bytes.size() - pixelOffset : 0; }
};

namespace bitmap_detail {

// The colour table as 0xFFRRGGBB, 256 entries; indexes beyond the table are black.
std::array<uint32_t, 256> paletteColours(const Bitmap::Layout& layout);
// Expands RLE4/RLE8 data into out (width * height values, rows top to bottom).
void expandRle(const Bitmap::Layout& layout, uint32_t* out);
// Whether RLE data reaches its end-of-bitmap, or passes every row, before the
// bytes end.
bool rleDataComplete(const Bitmap::Layout& layout);

}  // namespace bitmap_detail

}  // namespace skin
