// RLE8 and RLE4 expansion. The data is a list of two-byte commands:
//   n > 0, c       n pixels of index c (RLE4: the two nibbles of c alternate)
//   0, 0           end of line
//   0, 1           end of bitmap
//   0, 2, dx, dy   move right dx and up dy rows
//   0, n >= 3, ... n literal indexes (bytes or nibbles), padded to 16 bits
// The first row is the bottom one. Tolerant: pixels beyond the row width are
// dropped, and truncated data or a move past the top ends the expansion;
// pixels never written keep the colour of index 0. Data is complete when it
// reaches its end-of-bitmap or passes every row.

#include <algorithm>

#include "bitmap_layout.h"

namespace skin::bitmap_detail {

namespace {

enum class RleEnd {
    EndOfBitmap,  // the end-of-bitmap command
    RowsDone,     // every row passed (by end-of-line or a move past the top)
    DataShort,    // the data ended inside a command, or before either of the above
};

// Walks the commands from the pixel offset, handing each pixel to
// put(x, y, index) (x may lie beyond the row; y counts rows from the bottom).
template <class Put>
RleEnd walkRle(const Bitmap::Layout& l, Put put) {
    const bool four = l.compression == BmpCompression::Rle4;
    const size_t height = l.height;
    if (l.pixelOffset >= l.bytes.size()) return height == 0 ? RleEnd::RowsDone : RleEnd::DataShort;
    const unsigned char* p = l.bytes.data() + l.pixelOffset;
    const unsigned char* end = l.bytes.data() + l.bytes.size();

    size_t x = 0, y = 0;
    while (y < height && end - p >= 2) {
        const unsigned count = p[0];
        const unsigned value = p[1];
        p += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i, ++x) put(x, y, four ? (i & 1 ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return RleEnd::EndOfBitmap;
        } else if (value == 2) {  // delta
            if (end - p < 2) return RleEnd::DataShort;
            x += p[0];
            y += p[1];
            p += 2;
        } else {  // literal run
            const size_t bytes = four ? (value + 1) / 2 : value;
            const size_t padded = (bytes + 1) & ~size_t{1};
            if (static_cast<size_t>(end - p) < bytes) return RleEnd::DataShort;
            for (unsigned i = 0; i < value; ++i, ++x) put(x, y, four ? (p[i / 2] >> (i & 1 ? 0 : 4)) & 0x0F : p[i]);
            p += std::min(padded, static_cast<size_t>(end - p));
        }
    }
    return y < height ? RleEnd::DataShort : RleEnd::RowsDone;
}

}  // namespace

void expandRle(const Bitmap::Layout& l, uint32_t* out) {
    const std::array<uint32_t, 256> colours = paletteColours(l);
    const size_t width = l.width;
    const size_t height = l.height;
    std::fill(out, out + width * height, colours[0]);
    walkRle(l, [&](size_t x, size_t y, unsigned index) {
        if (x < width) out[(height - 1 - y) * width + x] = colours[index];
    });
}

bool rleDataComplete(const Bitmap::Layout& l) {
    return walkRle(l, [](size_t, size_t, unsigned) {}) != RleEnd::DataShort;
}

}  // namespace skin::bitmap_detail
