// Conversion of stored rows to 0xFFRRGGBB pixels for display. One tight loop
// per pixel format; rows the source lacks (in part or whole) read as zeros.

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "bitmap_layout.h"
#include "skin/bitmap.h"

namespace skin {

namespace bitmap_detail {

// The result has 256 slots however short the table is, so the converters here and expandRle can
// index it with any byte of picture data without a bounds check.
std::array<uint32_t, 256> paletteColours(const Bitmap::Layout& l) {
    std::array<uint32_t, 256> colours;
    colours.fill(0xFF000000u);  // an index beyond the table shows black
    const unsigned char* entry = l.bytes.data() + l.colourTableOffset;
    // The decoder keeps a table with more entries than the bit count can index. The cap stops the
    // loop from writing past the array.
    const uint32_t n = std::min<uint32_t>(l.colourCount, 256);
    for (uint32_t i = 0; i < n; ++i, entry += l.colourEntrySize) colours[i] = bmp::ReadColourEntry(entry);
    return colours;
}

}  // namespace bitmap_detail

namespace {

// One channel of a 16- or 32-bit pixel: (pixel >> shift) & limit indexes a
// table scaling the value to 0..255. Channels wider than 8 bits keep their
// top 8 bits.
struct Channel {
    unsigned shift = 0;
    uint32_t limit = 0;
    std::array<uint8_t, 256> scale{};

    explicit Channel(uint32_t mask) {
        // A zero mask leaves limit and scale[0] at 0, so the channel reads 0 for every pixel.
        // Going on would shift by 32, the zero count of an empty mask, which is undefined for a
        // 32-bit value.
        if (mask == 0) return;
        shift = static_cast<unsigned>(std::countr_zero(mask));
        // For the 10-bit mask 0x3FF00000 the shift starts at 20 and grows by 2 to 22, which drops
        // the two low bits and leaves limit at 0xFF.
        const auto bits = static_cast<unsigned>(std::bit_width(mask >> shift));
        if (bits > 8) shift += bits - 8;
        limit = (mask >> shift) & 0xFF;
        // Adding limit / 2 rounds to nearest. With 5 bits, limit is 31: 31 becomes 255 and 16
        // becomes (4080 + 15) / 31 = 132. The AND with limit cannot give an index above limit, so
        // the table is filled far enough even for a mask with gaps.
        for (uint32_t v = 0; v <= limit; ++v) scale[v] = static_cast<uint8_t>((v * 255 + limit / 2) / limit);
    }
    uint32_t operator()(uint32_t pixel) const { return scale[(pixel >> shift) & limit]; }
};

void convertIndexed(const unsigned char* row, uint32_t width, unsigned bits, const std::array<uint32_t, 256>& colours,
                    uint32_t* out) {
    switch (bits) {
    case 8:
        for (uint32_t x = 0; x < width; ++x) out[x] = colours[row[x]];
        break;
    case 4:
        // The leftmost pixel sits in the high bits of its byte, so even x takes the high nibble.
        for (uint32_t x = 0; x < width; ++x) out[x] = colours[(row[x >> 1] >> (x & 1 ? 0 : 4)) & 0x0F];
        break;
    case 2:
        // Pixel 5 is in byte 1 at shift 6 - 2 * 1 = 4.
        for (uint32_t x = 0; x < width; ++x) out[x] = colours[(row[x >> 2] >> (6 - 2 * (x & 3))) & 0x03];
        break;
    default:  // 1
        // Pixel 10 is in byte 1 at shift 7 - 2 = 5.
        for (uint32_t x = 0; x < width; ++x) out[x] = colours[(row[x >> 3] >> (7 - (x & 7))) & 0x01];
        break;
    }
}

void convert24(const unsigned char* row, uint32_t width, uint32_t* out) {
    // A 24-bit pixel lies in the order of a colour table entry: blue, green, red.
    for (uint32_t x = 0; x < width; ++x, row += 3) {
        out[x] = 0xFF000000u | (uint32_t{row[bmp::kEntryRed]} << 16) | (uint32_t{row[bmp::kEntryGreen]} << 8) |
                 row[bmp::kEntryBlue];
    }
}

void convert32Plain(const unsigned char* row, uint32_t width, uint32_t* out) {
    // The stored top byte is dropped and replaced by 0xFF, so every pixel comes out opaque.
    for (uint32_t x = 0; x < width; ++x, row += 4) out[x] = 0xFF000000u | (loadU32LE(row) & 0xFFFFFFu);
}

template <unsigned Bytes>
void convertBitFields(const unsigned char* row, uint32_t width, const Channel& r, const Channel& g, const Channel& b,
                      uint32_t* out) {
    for (uint32_t x = 0; x < width; ++x, row += Bytes) {
        const uint32_t p = Bytes == 2 ? loadU16LE(row) : loadU32LE(row);
        out[x] = 0xFF000000u | (r(p) << 16) | (g(p) << 8) | b(p);
    }
}

}  // namespace

namespace bitmap_detail {

// The lookup tables are built once per converter, so converting a row costs no setup.
struct RowConverter::Formats {
    std::array<uint32_t, 256> colours;
    Channel red, green, blue;
    // Set when the masks match the x8-r8-g8-b8 layout. The direct loop then gives the same result
    // as the three table lookups.
    bool plain32;
};

RowConverter::RowConverter(const Bitmap::Layout& l)
    : layout_(l),
      formats_(std::make_unique<Formats>(Formats{
          .colours = paletteColours(l),
          .red = Channel(l.redMask),
          .green = Channel(l.greenMask),
          .blue = Channel(l.blueMask),
          .plain32 = l.bitsPerPixel == 32 && l.redMask == 0xFF0000 && l.greenMask == 0xFF00 && l.blueMask == 0xFF})) {}

// Defined here because destroying formats_ needs the complete Formats type.
RowConverter::~RowConverter() = default;

// Returns the row in place when all of it is present, otherwise a copy in padded_ that the next
// incomplete row overwrites. With stride 12 and 30 bytes available, row 1 is used in place, row 2
// gets 6 bytes and 6 zeros, and row 3 is all zeros.
const unsigned char* RowConverter::storedRow(size_t r) {
    const size_t stride = static_cast<size_t>(layout_.stride);
    const size_t available = layout_.pixelBytesAvailable();
    const unsigned char* data = layout_.bytes.data() + layout_.pixelOffset;
    const size_t start = r * stride;
    if (start + stride <= available) return data + start;
    // A row cut short by the end of the bytes.
    padded_.assign(stride, 0);
    if (start < available) std::memcpy(padded_.data(), data + start, available - start);
    return padded_.data();
}

// Here r counts rows as stored, not as shown; the caller picks the matching output row. out must
// have room for a full row of width pixels.
void RowConverter::convert(size_t r, uint32_t* out) {
    const Bitmap::Layout& l = layout_;
    const Formats& f = *formats_;
    const unsigned char* row = storedRow(r);
    switch (l.bitsPerPixel) {
    case 24: convert24(row, l.width, out); break;
    case 32:
        if (f.plain32) convert32Plain(row, l.width, out);
        else convertBitFields<4>(row, l.width, f.red, f.green, f.blue, out);
        break;
    case 16: convertBitFields<2>(row, l.width, f.red, f.green, f.blue, out); break;
    default: convertIndexed(row, l.width, l.bitsPerPixel, f.colours, out); break;
    }
}

}  // namespace bitmap_detail

std::vector<uint32_t> Bitmap::toRgb32() const {
    if (empty()) return {};
    std::vector<uint32_t> pixels(size_t{layout_->width} * layout_->height);
    toRgb32(pixels);
    return pixels;
}

void Bitmap::toRgb32(std::span<uint32_t> pixels) const {
    if (empty()) return;
    const Layout& l = *layout_;
    const size_t width = l.width;
    // The loops below write without bounds checks, so the size must match exactly. An empty
    // picture has already returned and leaves the span untouched.
    if (pixels.size() != width * l.height) throw std::invalid_argument("toRgb32: the output is not width x height");
    if (l.isRle()) {
        bitmap_detail::expandRle(l, pixels.data());
        return;
    }
    bitmap_detail::RowConverter rows(l);
    // With 3 bottom-up rows, stored row 0 lands in output row 2.
    for (size_t r = 0; r < l.height; ++r) rows.convert(r, pixels.data() + width * (l.topDown ? r : l.height - 1 - r));
}

}  // namespace skin
