#pragma once
// Bitmap::Layout: what the decoder learnt from a BMP's headers, together with
// the BMP bytes themselves. The stored rows stay in those bytes; pixels are
// converted only when the picture is shown (toRgb32).
//
// Internal to the picture codec (bitmap_*.cpp); other code uses skin/bitmap.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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

// Converts a picture's stored rows (not RLE) to 0xFFRRGGBB one at a time;
// rows the bytes lack, in part or whole, read as zeros.
class RowConverter {
public:
    explicit RowConverter(const Bitmap::Layout& layout);
    ~RowConverter();
    RowConverter(const RowConverter&) = delete;
    RowConverter& operator=(const RowConverter&) = delete;

    // The stored row r (0 = the first the BMP holds), stride bytes, valid
    // until the next call.
    const unsigned char* storedRow(size_t r);
    // Stored row r as width pixels at out.
    void convert(size_t r, uint32_t* out);

private:
    struct Formats;
    const Bitmap::Layout& layout_;
    std::unique_ptr<const Formats> formats_;
    std::vector<unsigned char> padded_;
};

}  // namespace bitmap_detail

}  // namespace skin
