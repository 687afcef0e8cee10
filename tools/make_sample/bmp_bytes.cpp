#include "bmp_bytes.h"

#include <stdexcept>

namespace sample {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;

void put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

uint32_t strideOf(int width, int bitsPerPixel) { return ((uint32_t(width) * bitsPerPixel + 31) / 32) * 4; }

// File header (14 bytes) + info header (40 bytes); tableBytes of colour table
// or masks follow before the rows.
Bytes headers(int width, int height, int bitsPerPixel, uint32_t compression, uint32_t tableBytes,
              uint32_t coloursUsed) {
    uint32_t imageSize = strideOf(width, bitsPerPixel) * uint32_t(height);
    uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + tableBytes;
    Bytes out;
    out.reserve(pixelOffset + imageSize);
    // BITMAPFILEHEADER (14 bytes)
    out.push_back('B');
    out.push_back('M');
    put32(out, pixelOffset + imageSize);
    put32(out, 0);
    put32(out, pixelOffset);
    // BITMAPINFOHEADER (40 bytes)
    put32(out, kInfoHeaderSize);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));  // positive: rows stored bottom-up
    put16(out, 1);
    put16(out, uint32_t(bitsPerPixel));
    put32(out, compression);
    put32(out, imageSize);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, coloursUsed);
    put32(out, 0);
    return out;
}

void padRow(Bytes& out, size_t rowStart, uint32_t stride) {
    while (out.size() - rowStart < stride) out.push_back(0);
}

template <class Pixel, class Emit>
Bytes directColourBmp(int width, int height, int bitsPerPixel, uint32_t compression, const Bytes& masks,
                      const std::vector<Pixel>& pixels, Emit emit) {
    Bytes out = headers(width, height, bitsPerPixel, compression, uint32_t(masks.size()), 0);
    out.insert(out.end(), masks.begin(), masks.end());
    uint32_t stride = strideOf(width, bitsPerPixel);
    for (int y = height - 1; y >= 0; --y) {
        size_t rowStart = out.size();
        for (int x = 0; x < width; ++x) emit(out, pixels[size_t(y) * width + x]);
        padRow(out, rowStart, stride);
    }
    return out;
}

}  // namespace

Bytes indexedBmp(int width, int height, int bitsPerPixel, const IndexedPicture& picture) {
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8)
        throw std::invalid_argument("indexed pictures have 1, 4 or 8 bits per pixel");
    if (picture.palette.size() > (size_t{1} << bitsPerPixel))
        throw std::invalid_argument("colour table larger than the bit depth allows");
    uint32_t entries = uint32_t(picture.palette.size());
    Bytes out = headers(width, height, bitsPerPixel, kCompressionNone, entries * 4, entries);
    for (const Rgb8& c : picture.palette) {  // RGBQUAD: blue, green, red, 0
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    uint32_t stride = strideOf(width, bitsPerPixel);
    int perByte = 8 / bitsPerPixel;
    for (int y = height - 1; y >= 0; --y) {
        size_t rowStart = out.size();
        for (int x = 0; x < width; x += perByte) {
            uint8_t packed = 0;
            for (int k = 0; k < perByte; ++k) {
                uint8_t index = x + k < width ? picture.indices[size_t(y) * width + x + k] : 0;
                packed = uint8_t(packed | index << (8 - bitsPerPixel * (k + 1)));  // leftmost pixel in the high bits
            }
            out.push_back(packed);
        }
        padRow(out, rowStart, stride);
    }
    return out;
}

Bytes rgb565Bmp(int width, int height, const std::vector<Rgb8>& pixels) {
    Bytes masks;  // red, green, blue masks after the 40-byte info header
    put32(masks, 0xF800);
    put32(masks, 0x07E0);
    put32(masks, 0x001F);
    return directColourBmp(width, height, 16, kCompressionBitFields, masks, pixels, [](Bytes& out, Rgb8 c) {
        put16(out, uint32_t((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3)));
    });
}

Bytes rgb24Bmp(int width, int height, const std::vector<Rgb8>& pixels) {
    return directColourBmp(width, height, 24, kCompressionNone, {}, pixels, [](Bytes& out, Rgb8 c) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
    });
}

Bytes rgb32Bmp(int width, int height, const std::vector<Rgb8>& pixels) {
    return directColourBmp(width, height, 32, kCompressionNone, {}, pixels, [](Bytes& out, Rgb8 c) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0xFF);
    });
}

}  // namespace sample
