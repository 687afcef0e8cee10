/*
 * Builds whole BMP files in memory from top-down pixel lists. Each public function describes its
 * format in a header spec, lets the shared header step write the start of the file, then appends
 * the rows from the last to the first. The three direct-colour formats share one row loop and
 * differ only in the bytes they emit per pixel, while indexed pictures pack several pixels into a
 * byte. The pixel or index list must hold width x height values, as its length is not checked.
 */
#include "bmp_bytes.h"

#include <stdexcept>

#include "skin/bmp_header.h"

namespace sample {

namespace {

namespace bmp = skin::bmp;

constexpr uint32_t kPelsPerMetre = 2835;  // 72 dpi

// Low byte first, as BMP stores numbers: 0xFC00 becomes 00 FC. Bits above the sixteenth are
// dropped.
void put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

uint32_t strideOf(int width, int bitsPerPixel) {
    return static_cast<uint32_t>(bmp::RowStride(static_cast<uint16_t>(bitsPerPixel), uint32_t(width)));
}

// File header, 40-byte info header, masks or colour table: the core's writer.
// spec gets its dimensions, bit count and resolution here.
Bytes headers(int width, int height, int bitsPerPixel, bmp::HeaderSpec spec) {
    spec.width = uint32_t(width);
    spec.height = uint32_t(height);  // positive: rows stored bottom-up
    spec.bitsPerPixel = uint16_t(bitsPerPixel);
    spec.xPelsPerMeter = kPelsPerMetre;
    spec.yPelsPerMeter = kPelsPerMetre;
    Bytes out = bmp::WriteHeaders(spec);
    // Only capacity is set aside; the size stays at the end of the headers, where the first row is
    // appended.
    out.reserve(size_t(*bmp::FileLength(spec)));
    return out;
}

// Counts from the start of the row, not of the file: the two BMP headers take 14 + 40 = 54 bytes,
// which is no multiple of 4.
void padRow(Bytes& out, size_t rowStart, uint32_t stride) {
    while (out.size() - rowStart < stride) out.push_back(0);
}

template <class Pixel, class Emit>
Bytes directColourBmp(int width, int height, int bitsPerPixel, const bmp::HeaderSpec& format,
                      const std::vector<Pixel>& pixels, Emit emit) {
    Bytes out = headers(width, height, bitsPerPixel, format);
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
    // The limits are 2, 16 and 256 colours for 1, 4 and 8 bits.
    if (picture.palette.size() > (size_t{1} << bitsPerPixel))
        throw std::invalid_argument("colour table larger than the bit depth allows");
    // The spec takes a bare pointer to these bytes, so the table has to live until the headers are
    // written.
    Bytes table;
    for (const Rgb8& c : picture.palette) {  // RGBQUAD: blue, green, red, 0
        table.push_back(c.b);
        table.push_back(c.g);
        table.push_back(c.r);
        table.push_back(0);
    }
    Bytes out = headers(width, height, bitsPerPixel,
                        {.colours = table.data(), .colourCount = uint32_t(picture.palette.size())});
    uint32_t stride = strideOf(width, bitsPerPixel);
    int perByte = 8 / bitsPerPixel;
    for (int y = height - 1; y >= 0; --y) {
        size_t rowStart = out.size();
        for (int x = 0; x < width; x += perByte) {
            uint8_t packed = 0;
            for (int k = 0; k < perByte; ++k) {
                // Positions past the right edge count as index 0. A 37-pixel row at 1 bit fills 5
                // bytes, the last with 5 pixels and 3 zero bits, and is then padded to 8.
                uint8_t index = x + k < width ? picture.indices[size_t(y) * width + x + k] : 0;
                // At 4 bits the shifts are 4 and 0, so indices 3 and 10 pack into 0x3A. An index
                // has to fit the bit depth, or its extra bits would spill into the neighbouring
                // pixel.
                packed = uint8_t(packed | index << (8 - bitsPerPixel * (k + 1)));  // leftmost pixel in the high bits
            }
            out.push_back(packed);
        }
        padRow(out, rowStart, stride);
    }
    return out;
}

Bytes rgb565Bmp(int width, int height, const std::vector<Rgb8>& pixels) {
    const bmp::HeaderSpec format{
        .compression = bmp::Compression::BitFields, .redMask = 0xF800, .greenMask = 0x07E0, .blueMask = 0x001F};
    return directColourBmp(width, height, 16, format, pixels, [](Bytes& out, Rgb8 c) {
        // Drops the low 3, 2 and 3 bits: (255, 128, 0) gives 31, 32 and 0, packed as 0xFC00.
        put16(out, uint32_t((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3)));
    });
}

Bytes rgb24Bmp(int width, int height, const std::vector<Rgb8>& pixels) {
    return directColourBmp(width, height, 24, {}, pixels, [](Bytes& out, Rgb8 c) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
    });
}

Bytes rgb32Bmp(int width, int height, const std::vector<Rgb8>& pixels) {
    return directColourBmp(width, height, 32, {}, pixels, [](Bytes& out, Rgb8 c) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0xFF);
    });
}

}  // namespace sample
