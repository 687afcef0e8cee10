// RLE8 and RLE4 expansion. The data is a list of two-byte commands:
//   n > 0, c       n pixels of index c (RLE4: the two nibbles of c alternate)
//   0, 0           end of line
//   0, 1           end of bitmap
//   0, 2, dx, dy   move right dx and up dy rows
//   0, n >= 3, ... n literal indexes (bytes or nibbles), padded to 16 bits
// The first row is the bottom one. Tolerant: pixels beyond the row width are
// dropped, and truncated data or a move past the top ends the expansion;
// pixels never written keep the colour of index 0.

#include <algorithm>

#include "bitmap_layout.h"

namespace skin::bitmap_detail {

void expandRle(const Bitmap::Layout& l, uint32_t* out) {
    const std::array<uint32_t, 256> colours = paletteColours(l);
    const size_t width = l.width;
    const size_t height = l.height;
    std::fill(out, out + width * height, colours[0]);

    const bool four = l.compression == BmpCompression::Rle4;
    const unsigned char* p = l.bytes.data() + l.pixelOffset;
    const unsigned char* end = l.bytes.data() + l.bytes.size();
    if (l.pixelOffset >= l.bytes.size()) return;

    size_t x = 0, y = 0;
    auto put = [&](unsigned index) {
        if (x < width) out[(height - 1 - y) * width + x] = colours[index];
        ++x;
    };
    while (y < height && end - p >= 2) {
        const unsigned count = p[0];
        const unsigned value = p[1];
        p += 2;
        if (count > 0) {
            for (unsigned i = 0; i < count; ++i) put(four ? (i & 1 ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) {  // end of line
            x = 0;
            ++y;
        } else if (value == 1) {  // end of bitmap
            return;
        } else if (value == 2) {  // delta
            if (end - p < 2) return;
            x += p[0];
            y += p[1];
            p += 2;
        } else {  // literal run
            const size_t bytes = four ? (value + 1) / 2 : value;
            const size_t padded = (bytes + 1) & ~size_t{1};
            if (static_cast<size_t>(end - p) < bytes) return;
            for (unsigned i = 0; i < value; ++i) put(four ? (p[i / 2] >> (i & 1 ? 0 : 4)) & 0x0F : p[i]);
            p += std::min(padded, static_cast<size_t>(end - p));
        }
    }
}

}  // namespace skin::bitmap_detail
