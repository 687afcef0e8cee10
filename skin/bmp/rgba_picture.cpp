// Pictures as RGBA: the decoded picture with the alpha its fourth bytes
// carry, and an RGBA picture written as a BMP file of its own.

#include "skin/rgba_picture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "bitmap_layout.h"
#include "pixel_rows.h"
#include "skin/checked_math.h"
#include "skin/failure.h"

namespace skin {

namespace pixel_rows {

std::vector<unsigned char> BottomUp(const Bitmap::Layout& l) {
    // imageSize was checked against kMaxDecodedPixelBytes-sized limits at decode.
    std::vector<unsigned char> rows(static_cast<size_t>(l.imageSize), 0);
    const size_t stride = static_cast<size_t>(l.stride);
    const size_t available = l.pixelBytesAvailable();
    const unsigned char* data = l.bytes.data() + l.pixelOffset;
    for (size_t r = 0; r < l.height; ++r) {
        const size_t stored = l.topDown ? l.height - 1 - r : r;
        const size_t start = stored * stride;
        if (start >= available) continue;
        std::memcpy(rows.data() + r * stride, data + start, std::min(stride, available - start));
    }
    return rows;
}

uint32_t SpareBits(const Bitmap::Layout& l) {
    const uint32_t all = l.bitsPerPixel == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    return all & ~(l.redMask | l.greenMask | l.blueMask);
}

uint32_t AlphaBits(const Bitmap::Layout& l) {
    constexpr uint32_t kTopByte = 0xFF000000u;
    if (l.bitsPerPixel != 32 || l.isRle()) return 0;
    return (SpareBits(l) & kTopByte) == kTopByte ? kTopByte : 0;
}

}  // namespace pixel_rows

void RequireConsistent(const RgbaPicture& picture) {
    const std::optional<uint64_t> count = checkedMul(picture.width, picture.height);
    if (!count || *count != picture.pixels.size())
        throw std::invalid_argument("RGBA picture of " + std::to_string(picture.pixels.size()) + " pixels is not " +
                                    std::to_string(picture.width) + " x " + std::to_string(picture.height));
}

RgbaPicture ToRgba(const Bitmap& picture) {
    RgbaPicture out;
    if (picture.empty()) return out;
    const Bitmap::Layout& l = *picture.layout();
    out.width = l.width;
    out.height = l.height;
    out.pixels = picture.toRgb32();  // opaque: 0xFF in every alpha
    const uint32_t alphaBits = pixel_rows::AlphaBits(l);
    if (alphaBits == 0) return out;

    const std::vector<unsigned char> rows = pixel_rows::BottomUp(l);
    const size_t stride = static_cast<size_t>(l.stride);
    // Alpha only when the fourth bytes say something: neither all clear nor all opaque.
    bool anyNotClear = false, anyNotOpaque = false;
    for (size_t y = 0; y < l.height && !(anyNotClear && anyNotOpaque); ++y) {
        const unsigned char* row = rows.data() + (l.height - 1 - y) * stride;
        for (uint32_t x = 0; x < l.width; ++x) {
            const uint32_t alpha = pixel_rows::LoadPixel(row, x, 32) & alphaBits;
            anyNotClear = anyNotClear || alpha != 0;
            anyNotOpaque = anyNotOpaque || alpha != alphaBits;
        }
    }
    if (!(anyNotClear && anyNotOpaque)) return out;
    out.hasAlpha = true;
    for (size_t y = 0; y < l.height; ++y) {
        const unsigned char* row = rows.data() + (l.height - 1 - y) * stride;
        uint32_t* pixels = out.pixels.data() + y * l.width;
        for (uint32_t x = 0; x < l.width; ++x) {
            pixels[x] = (pixels[x] & 0x00FFFFFFu) | (pixel_rows::LoadPixel(row, x, 32) & alphaBits);
        }
    }
    return out;
}

std::vector<unsigned char> EncodeRgbaAsBmp(const RgbaPicture& picture) {
    if (picture.width == 0 || picture.height == 0) return {};
    RequireConsistent(picture);
    const uint16_t bits = picture.hasAlpha ? 32 : 24;
    const bmp::HeaderSpec headers{.width = picture.width, .height = picture.height, .bitsPerPixel = bits};
    const std::optional<uint64_t> total = bmp::FileLength(headers);
    if (!total || *total > kMaxBmpFileLength)
        throw pictureTooLarge("(" + std::to_string(picture.width) + " x " + std::to_string(picture.height) + ")");

    std::vector<unsigned char> out(static_cast<size_t>(*total), 0);
    unsigned char* p = out.data();
    bmp::WriteHeaders(headers, p);
    const size_t pixelOffset = static_cast<size_t>(bmp::HeadersLength(headers));
    const size_t stride = static_cast<size_t>(bmp::RowStride(bits, picture.width));

    const size_t bytesPerPixel = bits / 8;
    for (size_t y = 0; y < picture.height; ++y) {
        unsigned char* row = p + pixelOffset + (picture.height - 1 - y) * stride;
        const uint32_t* source = picture.pixels.data() + y * picture.width;
        for (size_t x = 0; x < picture.width; ++x) {
            const uint32_t c = source[x];
            unsigned char* px = row + x * bytesPerPixel;
            px[bmp::kEntryBlue] = static_cast<unsigned char>(c);
            px[bmp::kEntryGreen] = static_cast<unsigned char>(c >> 8);
            px[bmp::kEntryRed] = static_cast<unsigned char>(c >> 16);
            if (bits == 32) px[3] = static_cast<unsigned char>(c >> 24);
        }
    }
    return out;
}

}  // namespace skin
