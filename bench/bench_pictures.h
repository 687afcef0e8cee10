#pragma once
// The pictures of a large head-unit skin, drawn as complete BMP files in the
// formats such skins store: full-screen backgrounds at 24 and 32 bits,
// buttons at 16 bits with 5-6-5 masks, icons at 8 bits with a colour table,
// and 1-bit masks. The same seed always gives the same bytes.

#include <cstdint>
#include <vector>

namespace bench {

using Bytes = std::vector<unsigned char>;

enum class PictureKind {
    Background24,       // 800 x 480, 24 bits, uncompressed
    Background32,       // 800 x 480, 32 bits, uncompressed
    Background32Masks,  // 800 x 480, 32 bits, bit fields 8-8-8
    Button565,          // 200 x 80, 16 bits, bit fields 5-6-5
    Icon8,              // 64 x 64, 8 bits, 256-entry colour table
    Mask1,              // 200 x 80, 1 bit, 2-entry colour table
};

struct PictureSize {
    uint16_t width;
    uint16_t height;
};
PictureSize pictureSize(PictureKind kind);

// A complete BMP file (file header, 40-byte info header, masks or colour
// table, bottom-up rows). trailingBytes are appended after the rows, as some
// skin editors leave them; the size fields then disagree with the data.
Bytes drawPicture(PictureKind kind, uint32_t seed, uint32_t trailingBytes = 0);

}  // namespace bench
