/*
 * Draws synthetic BMP files in memory from a picture kind and a seed, using arithmetic alone, so
 * equal arguments give equal bytes. drawPicture takes the pixel format and dimensions from two
 * lookups, builds a colour table if the format has one, and sizes a zeroed buffer for headers,
 * rows and trailing bytes. After the headers are written, putRow encodes the pixels row by row,
 * taking true-colour values from shade and computing indexed and 1-bit pixels itself. The zeroed
 * buffer matters, since row padding and unset mask bits are never written.
 */
#include "bench_pictures.h"

#include <algorithm>

#include "skin/bmp_header.h"
#include "skin/byte_stream.h"

namespace bench {

namespace {

namespace bmp = skin::bmp;

constexpr bmp::Compression kRgb = bmp::Compression::Rgb;
constexpr bmp::Compression kBitFields = bmp::Compression::BitFields;
// 96 dots per 0.0254 m is 3779.5, rounded up.
constexpr uint32_t kPelsPerMetre = 3780;  // 96 dpi

struct Format {
    uint16_t bitsPerPixel;
    bmp::Compression compression;
    uint32_t colours;  // colour-table entries
    uint32_t masks[3];
};

// Masks are filled in only for the bit-field formats and must match the shifts in putRow; a change
// to one needs the same change in the other.
Format formatOf(PictureKind kind) {
    switch (kind) {
    case PictureKind::Background24: return {24, kRgb, 0, {0, 0, 0}};
    case PictureKind::Background32: return {32, kRgb, 0, {0, 0, 0}};
    case PictureKind::Background32Masks: return {32, kBitFields, 0, {0xFF0000, 0x00FF00, 0x0000FF}};
    case PictureKind::Button565: return {16, kBitFields, 0, {0xF800, 0x07E0, 0x001F}};
    case PictureKind::Icon8: return {8, kRgb, 256, {0, 0, 0}};
    case PictureKind::Mask1: return {1, kRgb, 2, {0, 0, 0}};
    }
    return {24, kRgb, 0, {0, 0, 0}};
}

// A smooth diagonal gradient with a lighter rounded panel in the middle and a
// few stripes, like a dashboard background; x and y run over the picture.
struct Rgb {
    uint8_t r, g, b;
};
Rgb shade(uint32_t x, uint32_t y, uint32_t width, uint32_t height, uint32_t seed) {
    const uint32_t base = seed * 53u;
    // The ramps wrap at 256, while the panel below clamps at 255. For seed 1 at (400, 240) in 800
    // x 480, base is 53 and the ramps give 133, 87 and 112; the panel lifts them to 173, 127 and
    // 152.
    auto r = static_cast<uint32_t>((x * 160 / width + base) & 0xFF);
    auto g = static_cast<uint32_t>((y * 140 / height + base / 3) & 0xFF);
    auto b = static_cast<uint32_t>(((x + y) * 90 / (width + height) + 60 + seed * 7) & 0xFF);
    const uint32_t dx = x > width / 2 ? x - width / 2 : width / 2 - x;
    const uint32_t dy = y > height / 2 ? y - height / 2 : height / 2 - y;
    // Both distances from the centre must be under a third of the side, so the panel covers about
    // the middle two thirds each way: dx up to 266 for a width of 800.
    if (dx * 3 < width && dy * 3 < height) {  // the panel
        r = std::min<uint32_t>(255, r + 40);
        g = std::min<uint32_t>(255, g + 40);
        b = std::min<uint32_t>(255, b + 40);
    }
    // Two rows in every 37 become light grey, whatever was computed before; with seed 1 the first
    // such pair is y = 36 and 37.
    if ((y + seed) % 37 < 2) r = g = b = 230;  // stripes
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

void putRow(unsigned char* row, PictureKind kind, uint32_t y, uint32_t width, uint32_t height, uint32_t seed) {
    for (uint32_t x = 0; x < width; ++x) {
        const Rgb c = shade(x, y, width, height, seed);
        switch (kind) {
        case PictureKind::Background24: row[3 * x] = c.b, row[3 * x + 1] = c.g, row[3 * x + 2] = c.r; break;
        case PictureKind::Background32:
        case PictureKind::Background32Masks:
            skin::storeU32LE(row + 4 * x, 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b);
            break;
        case PictureKind::Button565:
            // Keeps the top 5, 6 and 5 bits: (173, 127, 152) becomes 21, 31 and 19, packed as
            // 0xABF3.
            skin::storeU16LE(row + 2 * x, static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)));
            break;
        // Each 4 x 4 block shares one index, cut to a byte, so it always falls inside the
        // 256-entry table. With seed 1, pixel (9, 5) gives 2 ^ 1 ^ 1 = 2.
        case PictureKind::Icon8: row[x] = static_cast<unsigned char>((x / 4) ^ (y / 4) ^ seed); break;
        case PictureKind::Mask1: {
            const uint32_t dx = x > width / 2 ? x - width / 2 : width / 2 - x;
            const uint32_t dy = y > height / 2 ? y - height / 2 : height / 2 - y;
            // An ellipse touching the picture's edges, with the division multiplied out to stay in
            // integers. At 200 x 80 the largest product is 256,000,000, which fits 32 bits; at 800
            // x 480 it would wrap.
            if (dx * dx * height * height + dy * dy * width * width < width * width * height * height / 4) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. The OR relies
                // on the row starting as zeros.
                row[x / 8] = static_cast<unsigned char>(row[x / 8] | (0x80 >> (x % 8)));
            }
            break;
        }
        }
    }
}

}  // namespace

PictureSize pictureSize(PictureKind kind) {
    switch (kind) {
    case PictureKind::Background24:
    case PictureKind::Background32:
    case PictureKind::Background32Masks: return {800, 480};
    case PictureKind::Button565:
    case PictureKind::Mask1: return {200, 80};
    case PictureKind::Icon8: return {64, 64};
    }
    // With no rows to draw, shade is never called and cannot divide by a zero width or height.
    return {0, 0};
}

Bytes drawPicture(PictureKind kind, uint32_t seed, uint32_t trailingBytes) {
    const Format f = formatOf(kind);
    const PictureSize size = pictureSize(kind);
    const uint32_t width = size.width, height = size.height;
    // BMP rows are padded to four bytes, so a 200-pixel mask row of 25 bytes takes 28.
    const auto stride = static_cast<uint32_t>(bmp::RowStride(f.bitsPerPixel, width));

    std::vector<unsigned char> table(size_t{f.colours} * bmp::kQuadEntrySize, 0);
    for (uint32_t i = 0; i < f.colours; ++i) {
        // The mask's two entries are black and white; the reserved byte stays 0.
        unsigned char* entry = table.data() + size_t{i} * bmp::kQuadEntrySize;
        // In the 256-entry table blue steps by 7 and wraps at 256: entry 10 with seed 3 is blue
        // 73, green 10, red 245.
        const auto v = static_cast<unsigned char>(f.colours == 2 ? (i ? 0xFF : 0) : i * 7 + seed);
        entry[bmp::kEntryBlue] = v;
        entry[bmp::kEntryGreen] = static_cast<unsigned char>(f.colours == 2 ? v : i);
        entry[bmp::kEntryRed] = static_cast<unsigned char>(f.colours == 2 ? v : 255 - i);
    }
    // The spec points into table, which must stay alive and unresized until WriteHeaders has run.
    const bmp::HeaderSpec spec{.width = width,
                               .height = height,
                               .bitsPerPixel = f.bitsPerPixel,
                               .compression = f.compression,
                               .redMask = f.masks[0],
                               .greenMask = f.masks[1],
                               .blueMask = f.masks[2],
                               .xPelsPerMeter = kPelsPerMetre,
                               .yPelsPerMeter = kPelsPerMetre,
                               .colours = table.data(),
                               .colourCount = f.colours};
    const auto pixelOffset = static_cast<uint32_t>(bmp::HeadersLength(spec));
    const uint32_t imageSize = stride * height;

    Bytes b(size_t{pixelOffset} + imageSize + trailingBytes, 0);
    unsigned char* p = b.data();
    bmp::WriteHeaders(spec, p);              // the file-size field leaves out the trailing bytes
    for (uint32_t y = 0; y < height; ++y) {  // bottom-up: the first stored row is the last one shown
        putRow(p + pixelOffset + size_t{stride} * (height - 1 - y), kind, y, width, height, seed);
    }
    // A rising run from 0xA0 that wraps to 0 after 96 bytes, so trailing data differs from zero
    // padding at its start.
    for (uint32_t i = 0; i < trailingBytes; ++i) p[pixelOffset + imageSize + i] = static_cast<unsigned char>(0xA0 + i);
    return b;
}

}  // namespace bench
