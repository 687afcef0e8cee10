#pragma once
// BMP files written byte by byte, one function per stored pixel format.
// Rows are given top to bottom and stored bottom-up, each padded to 4 bytes.

#include <cstdint>
#include <vector>

#include "palette.h"

namespace sample {

using Bytes = std::vector<unsigned char>;

// 1, 4 or 8 bits per pixel with a colour table of picture.palette.size() entries.
Bytes indexedBmp(int width, int height, int bitsPerPixel, const IndexedPicture& picture);
// 16 bits per pixel, bit-field compression with 5-6-5 masks.
Bytes rgb565Bmp(int width, int height, const std::vector<Rgb8>& pixels);
// 24 bits per pixel, uncompressed.
Bytes rgb24Bmp(int width, int height, const std::vector<Rgb8>& pixels);
// 32 bits per pixel, uncompressed (the fourth byte is 0xFF).
Bytes rgb32Bmp(int width, int height, const std::vector<Rgb8>& pixels);

}  // namespace sample
