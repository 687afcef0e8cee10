#pragma once
// Stored pixel rows as plain data, for the converters between a picture's own
// format and RGBA (rgba_picture.cpp, keep_format.cpp). Private to the core.

#include <cstdint>
#include <vector>

#include "bitmap_layout.h"

namespace skin::pixel_rows {

// The picture's rows bottom-up, stride bytes each, as its BMP encoding holds
// them: rows the source lacks (in part or whole) are zeros. Not for RLE.
std::vector<unsigned char> BottomUp(const Bitmap::Layout& layout);

// The bits of a 16- or 32-bit pixel that no colour mask covers.
uint32_t SpareBits(const Bitmap::Layout& layout);
// The spare bits that carry alpha: the top byte of a 32-bit pixel when no
// colour mask reaches into it; 0 otherwise.
uint32_t AlphaBits(const Bitmap::Layout& layout);

// Raw value of pixel x of a 16- or 32-bit row.
inline uint32_t LoadPixel(const unsigned char* row, uint32_t x, uint16_t bits) {
    return bits == 16 ? loadU16LE(row + 2 * size_t{x}) : loadU32LE(row + 4 * size_t{x});
}
inline void StorePixel(unsigned char* row, uint32_t x, uint16_t bits, uint32_t value) {
    if (bits == 16) storeU16LE(row + 2 * size_t{x}, static_cast<uint16_t>(value));
    else storeU32LE(row + 4 * size_t{x}, value);
}

// Index of pixel x of a 1-, 2-, 4- or 8-bit row, and its replacement.
inline unsigned LoadIndex(const unsigned char* row, uint32_t x, uint16_t bits) {
    const unsigned perByte = 8u / bits;
    const unsigned shift = 8u - bits * (x % perByte + 1);
    return (row[x / perByte] >> shift) & ((1u << bits) - 1);
}
inline void StoreIndex(unsigned char* row, uint32_t x, uint16_t bits, unsigned index) {
    const unsigned perByte = 8u / bits;
    const unsigned shift = 8u - bits * (x % perByte + 1);
    const unsigned mask = ((1u << bits) - 1) << shift;
    unsigned char& byte = row[x / perByte];
    byte = static_cast<unsigned char>((byte & ~mask) | ((index << shift) & mask));
}

}  // namespace skin::pixel_rows
