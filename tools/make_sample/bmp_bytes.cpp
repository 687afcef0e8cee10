#include "bmp_bytes.h"

#include <stdexcept>

#include "skin/bmp_fields.h"
#include "skin/byte_stream.h"

namespace sample {

namespace {

namespace bmp = skin::bmp;

constexpr uint32_t kPelsPerMetre = 2835;  // 72 dpi

void put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

uint32_t strideOf(int width, int bitsPerPixel) {
    return static_cast<uint32_t>(bmp::RowStride(static_cast<uint16_t>(bitsPerPixel), uint32_t(width)));
}

// File header + 40-byte info header; tableBytes of colour table or masks
// follow before the rows.
Bytes headers(int width, int height, int bitsPerPixel, uint32_t compression, uint32_t tableBytes,
              uint32_t coloursUsed) {
    uint32_t imageSize = strideOf(width, bitsPerPixel) * uint32_t(height);
    uint32_t pixelOffset = bmp::kFileHeaderSize + bmp::kInfoHeaderSize + tableBytes;
    Bytes out(bmp::kFileHeaderSize + bmp::kInfoHeaderSize, 0);  // reserved words, colours important: 0
    out.reserve(pixelOffset + imageSize);
    unsigned char* p = out.data();
    p[bmp::kSignatureField] = bmp::kSignature[0];
    p[bmp::kSignatureField + 1] = bmp::kSignature[1];
    skin::storeU32LE(p + bmp::kFileSizeField, pixelOffset + imageSize);
    skin::storeU32LE(p + bmp::kPixelOffsetField, pixelOffset);
    skin::storeU32LE(p + bmp::kInfoSizeField, bmp::kInfoHeaderSize);
    skin::storeU32LE(p + bmp::kWidthField, uint32_t(width));
    skin::storeU32LE(p + bmp::kHeightField, uint32_t(height));  // positive: rows stored bottom-up
    skin::storeU16LE(p + bmp::kPlanesField, bmp::kPlanes);
    skin::storeU16LE(p + bmp::kBitsPerPixelField, uint16_t(bitsPerPixel));
    skin::storeU32LE(p + bmp::kCompressionField, compression);
    skin::storeU32LE(p + bmp::kImageSizeField, imageSize);
    skin::storeU32LE(p + bmp::kXPelsPerMeterField, kPelsPerMetre);
    skin::storeU32LE(p + bmp::kYPelsPerMeterField, kPelsPerMetre);
    skin::storeU32LE(p + bmp::kColoursUsedField, coloursUsed);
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
    Bytes out = headers(width, height, bitsPerPixel, bmp::kCompressionNone, entries * bmp::kQuadEntrySize, entries);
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
    Bytes masks;  // red, green, blue masks after the 40-byte info header, at bmp::kMasksOffset
    put32(masks, 0xF800);
    put32(masks, 0x07E0);
    put32(masks, 0x001F);
    return directColourBmp(width, height, 16, bmp::kCompressionBitFields, masks, pixels, [](Bytes& out, Rgb8 c) {
        put16(out, uint32_t((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3)));
    });
}

Bytes rgb24Bmp(int width, int height, const std::vector<Rgb8>& pixels) {
    return directColourBmp(width, height, 24, bmp::kCompressionNone, {}, pixels, [](Bytes& out, Rgb8 c) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
    });
}

Bytes rgb32Bmp(int width, int height, const std::vector<Rgb8>& pixels) {
    return directColourBmp(width, height, 32, bmp::kCompressionNone, {}, pixels, [](Bytes& out, Rgb8 c) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0xFF);
    });
}

}  // namespace sample
