/*
 * Checks how skin::Bitmap decodes BMP bytes, turns them into 32-bit pixels, encodes them again and
 * refuses malformed input. Most tests describe a file as a BmpSpec, let buildBmp lay out its bytes
 * and hand those to Bitmap::decode; the pixels are then compared as 0xFFRRGGBB values, rows from
 * top to bottom. Tables of cases drive the format, pixel-offset and refusal tests, with each case
 * building its input through a function when its test runs. The last part decodes a folder of
 * sample files and compares every outcome with a manifest.
 */
#include "skin/bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "support/failure_capture.h"
#include "support/test_support.h"

using namespace skin;
using testsupport::captureFailure;
using testsupport::failureKindOf;

namespace {

using Bytes = std::vector<unsigned char>;
using Pixels = std::vector<uint32_t>;

// ---- A small BMP builder: file header, info header, masks, colour table, rows ----

struct BmpSpec {
    // buildBmp fills in the fields after the size only for 12 and for 40 or more; with a size such
    // as 16 the rest of the header stays zero.
    uint32_t headerSize = 40;  // 12, 40, 52, 56, 108, 124 (or anything, to test refusals)
    int32_t width = 3;
    int32_t height = 2;
    uint16_t planes = 1;
    uint16_t bits = 8;
    uint32_t compression = 0;
    std::vector<uint32_t> colours;                 // 0xRRGGBB
    // Lets a file claim another number of colours than it holds, such as 0 or 0xFFFFFFFF; the
    // table written still has colours.size() entries.
    std::optional<uint32_t> coloursUsed;           // default: colours.size()
    std::optional<std::array<uint32_t, 3>> masks;  // after a 40-byte header, else inside it
    uint32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
    size_t gap = 0;                       // bytes between the colour table and the rows
    // Lets the header point somewhere other than the rows, which stay where they are in the file.
    std::optional<uint32_t> pixelOffset;  // default: where the rows really start
    Bytes rows;                           // stored rows (or RLE data) as they are
};

// Overwrites bytes in place, so the buffer must already reach at + 2. Wider values lose their
// upper half.
void put16(Bytes& b, size_t at, uint32_t v) { storeU16LE(b.data() + at, static_cast<uint16_t>(v)); }
void put32(Bytes& b, size_t at, uint32_t v) { storeU32LE(b.data() + at, v); }

// Lays out the headers as zeros first and fills in fields at fixed offsets, then appends table,
// gap and rows. The rows' offset and the file size are written last, since they are known only
// once the parts before them are in place. No check is made that the fields agree, which lets the
// refusal cases describe broken files.
Bytes buildBmp(const BmpSpec& s) {
    const bool core = s.headerSize == 12;
    // A 12-byte header is followed by 3-byte colours, the longer ones by 4-byte colours.
    const size_t entry = core ? 3 : 4;
    const bool masksAfterHeader = s.masks && s.headerSize == 40;
    // Fields not set below stay zero, among them the reserved words at 6 and the image size at 34.
    Bytes b(14 + s.headerSize + (masksAfterHeader ? 12 : 0), 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 14, s.headerSize);
    if (core) {
        // The 12-byte header stores its sides in 16 bits each, so 65535 is the largest that fits.
        put16(b, 18, static_cast<uint32_t>(s.width));
        put16(b, 20, static_cast<uint32_t>(s.height));
        put16(b, 22, s.planes);
        put16(b, 24, s.bits);
    } else if (s.headerSize >= 40) {
        put32(b, 18, static_cast<uint32_t>(s.width));
        put32(b, 22, static_cast<uint32_t>(s.height));
        put16(b, 26, s.planes);
        put16(b, 28, s.bits);
        put32(b, 30, s.compression);
        put32(b, 38, s.xPelsPerMeter);
        put32(b, 42, s.yPelsPerMeter);
        // The 12-byte header has no such field; a reader has to assume the full table for the
        // depth, 256 entries at 8 bits.
        put32(b, 46, s.coloursUsed.value_or(static_cast<uint32_t>(s.colours.size())));
        if (s.masks) {
            // Offset 54 is the end of a 40-byte header (14 + 40), where 12 more bytes were
            // reserved above. With a longer header the same offset falls inside it, so the file
            // does not grow.
            for (size_t i = 0; i < 3; ++i) put32(b, 54 + 4 * i, (*s.masks)[i]);
        }
    }
    for (uint32_t c : s.colours) {
        // Colours are stored blue first: 0x12060A becomes 0A 06 12, then a zero in a 4-byte entry.
        b.push_back(static_cast<unsigned char>(c));
        b.push_back(static_cast<unsigned char>(c >> 8));
        b.push_back(static_cast<unsigned char>(c >> 16));
        if (entry == 4) b.push_back(0);
    }
    b.insert(b.end(), s.gap, 0xEE);
    // At this point the buffer ends exactly where the rows will begin. With a 40-byte header, 4
    // colours and no gap that is 14 + 40 + 16 = 70.
    put32(b, 10, s.pixelOffset.value_or(static_cast<uint32_t>(b.size())));
    b.insert(b.end(), s.rows.begin(), s.rows.end());
    put32(b, 2, static_cast<uint32_t>(b.size()));
    return b;
}

// Gives each index a colour whose channels differ, so swapped channels or a wrong index show up.
// Entry 0 is 0x010305 and entry 1 is 0x02060A + 0x100000 = 0x12060A. An entry depends only on its
// index, not on n, so a shorter table is the start of a longer one. Entry 0 is not black, which
// keeps it apart from the black used for indexes beyond the table.
std::vector<uint32_t> palette(size_t n) {
    std::vector<uint32_t> colours(n);
    for (size_t i = 0; i < n; ++i) colours[i] = static_cast<uint32_t>(0x10305 * (i + 1) + (i << 20)) & 0xFFFFFF;
    return colours;
}

uint32_t opaque(uint32_t rgb) { return 0xFF000000u | rgb; }

// Turns colour indexes into the pixels expected of them. A negative index stands for one beyond
// the table and gives opaque black.
Pixels fromIndexes(const std::vector<uint32_t>& colours, const std::vector<int>& indexes) {
    Pixels out;
    for (int i : indexes) out.push_back(i < 0 ? 0xFF000000u : opaque(colours[static_cast<size_t>(i)]));
    return out;
}

Bytes encodeToBytes(const Bitmap& picture) {
    MemoryStream out;
    picture.encode(out);
    return out.take();
}

// ---- Pixel formats: decode, convert, and survive a round trip ----

struct FormatCase {
    std::string name;
    std::function<BmpSpec()> spec;
    Pixels expected;  // rows top to bottom
};

// GoogleTest prints a failing parameter through this operator and would otherwise dump its raw
// bytes.
std::ostream& operator<<(std::ostream& os, const FormatCase& c) { return os << c.name; }

// Keeps the default size of 3 x 2 and uncompressed rows. The caller supplies the rows already
// padded to 4 bytes, bottom row first.
BmpSpec indexed(uint16_t bits, size_t colourCount, Bytes rows) {
    BmpSpec s;
    s.bits = bits;
    s.colours = palette(colourCount);
    s.rows = std::move(rows);
    return s;
}

BmpSpec direct(uint16_t bits, Bytes rows) {
    BmpSpec s;
    s.bits = bits;
    s.rows = std::move(rows);
    return s;
}

// The number in each name is the count of colours, not the bit depth. They equal the tables
// indexed() builds for the same count, so expected pixels and file contents share their colours.
const std::vector<uint32_t> kP2 = palette(2), kP4 = palette(4), kP16 = palette(16), kP8 = palette(8);
const std::vector<uint32_t> kP256 = palette(256);

std::vector<FormatCase> formatCases() {
    return {
        // 3 x 2, first stored row is the bottom one, rows padded to 4 bytes.
        {.name = "Pal1",
         .spec =
             [] {
                 // Pixels start at the highest bit: 0xA0 is 101 for the bottom row and 0x60 is 011
                 // for the top row.
                 return indexed(1, 2, {0xA0, 0, 0, 0, 0x60, 0, 0, 0});
             },
         .expected = fromIndexes(kP2, {0, 1, 1, 1, 0, 1})},
        {.name = "Pal2",
         .spec =
             [] {
                 // Two bits a pixel: 0xC8 is 11 00 10 00, so the bottom row is 3, 0, 2 with one
                 // pair unused; 0x6C gives 1, 2, 3 for the top row.
                 return indexed(2, 4, {0xC8, 0, 0, 0, 0x6C, 0, 0, 0});
             },
         .expected = fromIndexes(kP4, {1, 2, 3, 3, 0, 2})},
        {.name = "Pal4",
         .spec =
             [] {
                 // The high nibble comes first: F1 20 reads as 15, 1, 2 and the last nibble is
                 // padding.
                 return indexed(4, 16, {0xF1, 0x20, 0, 0, 0x34, 0x50, 0, 0});
             },
         .expected = fromIndexes(kP16, {3, 4, 5, 15, 1, 2})},
        // Index 200 lies beyond the 8-entry table: black.
        {.name = "Pal8IndexBeyondTableIsBlack",
         .spec =
             [] {
                 return indexed(8, 8, {7, 200, 0, 0, 1, 2, 3, 0});
             },
         .expected = fromIndexes(kP8, {1, 2, 3, 7, -1, 0})},
        {.name = "Pal8TopDown",
         .spec =
             [] {
                 BmpSpec s = indexed(8, 8, {7, 6, 0, 0, 1, 2, 3, 0});
                 // A negative height means the top row is stored first, so 7, 6, 0 opens the
                 // expected pixels here instead of closing them.
                 s.height = -2;
                 return s;
             },
         .expected = fromIndexes(kP8, {7, 6, 0, 1, 2, 3})},
        {.name = "Pal8CoreHeader",
         .spec =
             [] {
                 BmpSpec s = indexed(8, 256, {7, 255, 0, 0, 1, 2, 3, 0});
                 // With no colour count in the header the table is taken as full, hence 256
                 // colours. Index 255 reaches its last 3-byte entry.
                 s.headerSize = 12;
                 return s;
             },
         .expected = fromIndexes(kP256, {1, 2, 3, 7, 255, 0})},
        {.name = "Pal8V4Header",
         .spec =
             [] {
                 BmpSpec s = indexed(8, 4, {3, 2, 1, 0, 0, 1, 2, 0});
                 // The colour table follows the longer header, at 14 + 108 = 122, instead of at
                 // 54.
                 s.headerSize = 108;
                 return s;
             },
         .expected = fromIndexes(kP4, {0, 1, 2, 3, 2, 1})},
        {.name = "Pal8ColoursUsedZeroMeansFullTable",
         .spec =
             [] {
                 BmpSpec s = indexed(8, 256, {9, 8, 7, 0, 250, 251, 252, 0});
                 // The header says 0 while the file holds all 256 entries. Indexes 250 to 252 come
                 // out right only if 0 is taken as the full table.
                 s.coloursUsed = 0;
                 return s;
             },
         .expected = fromIndexes(kP256, {250, 251, 252, 9, 8, 7})},
        // 5-5-5: full channels are 0xFF, the top bit is unused, v -> (v * 255 + 15) / 31.
        {.name = "Rgb16Plain",
         .spec =
             [] {
                 // Each pair is a little-endian word. The bottom row is 0x7FFF (white), 0x7C00
                 // (red) and 0x0001, whose blue becomes (255 + 15) / 31 = 8. In the top row 0x8000
                 // has only the unused bit and is black, and 0x4210 has 16 in each channel: (16 *
                 // 255 + 15) / 31 = 132, or 0x84.
                 return direct(16,
                               {0xFF, 0x7F, 0x00, 0x7C, 0x01, 0x00, 0, 0, 0xE0, 0x03, 0x00, 0x80, 0x10, 0x42, 0, 0});
             },
         .expected = {0xFF00FF00, 0xFF000000, 0xFF848484, 0xFFFFFFFF, 0xFFFF0000, 0xFF000008}},
        // 5-6-5 masks after a 40-byte header; green 1 of 63 -> 4.
        {.name = "Rgb16BitFields565",
         .spec =
             [] {
                 // The bottom row is 0xFFFF, 0x07E0 (all green) and 0x0020 (green 1); the top row
                 // is 0xF800 (red), 0x001F (blue) and 0. Each row is 6 bytes plus 2 of padding.
                 BmpSpec s =
                     direct(16, {0xFF, 0xFF, 0xE0, 0x07, 0x20, 0x00, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0x00, 0x00, 0, 0});
                 s.compression = 3;
                 s.masks = {{0xF800, 0x07E0, 0x001F}};
                 return s;
             },
         .expected = {0xFFFF0000, 0xFF0000FF, 0xFF000000, 0xFFFFFFFF, 0xFF00FF00, 0xFF000400}},
        {.name = "Rgb16BitFieldsInsideV3Header",
         .spec =
             [] {
                 BmpSpec s =
                     direct(16, {0xFF, 0xFF, 0xE0, 0x07, 0x20, 0x00, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0x00, 0x00, 0, 0});
                 // The masks now lie within the header, so the rows start at 14 + 56 = 70. A
                 // reader that skipped another 12 bytes for them would take its pixels from the
                 // wrong place.
                 s.headerSize = 56;
                 s.compression = 3;
                 s.masks = {{0xF800, 0x07E0, 0x001F}};
                 return s;
             },
         .expected = {0xFFFF0000, 0xFF0000FF, 0xFF000000, 0xFFFFFFFF, 0xFF00FF00, 0xFF000400}},
        {.name = "Rgb24",
         .spec =
             [] {
                 // Stored blue, green, red: 01 02 03 is 0xFF030201. The 9 bytes of a row are
                 // padded to 12.
                 return direct(24, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0, 0, 0,
                                    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0, 0, 0});
             },
         .expected = {0xFF131211, 0xFF161514, 0xFF191817, 0xFF030201, 0xFF060504, 0xFF090807}},
        // x8-r8-g8-b8: the top byte is ignored.
        {.name = "Rgb32Plain",
         .spec =
             [] {
                 // The fourth bytes vary from 0x00 to 0xFF, yet each pixel is expected with 0xFF
                 // on top.
                 return direct(32, {0x01, 0x02, 0x03, 0xAA, 0x04, 0x05, 0x06, 0x00, 0x07, 0x08, 0x09, 0xFF,
                                    0x11, 0x12, 0x13, 0x00, 0x14, 0x15, 0x16, 0x80, 0x17, 0x18, 0x19, 0x01});
             },
         .expected = {0xFF131211, 0xFF161514, 0xFF191817, 0xFF030201, 0xFF060504, 0xFF090807}},
        // x-b-g-r order given by masks in a 124-byte header.
        {.name = "Rgb32BitFieldsXbgrV5Header",
         .spec =
             [] {
                 // The red mask covers the lowest byte, so 11 22 33 44 becomes red 11, green 22,
                 // blue 33. The 44 lies outside the masks and is dropped.
                 BmpSpec s = direct(32, {0x11, 0x22, 0x33, 0x44, 0x01, 0x02, 0x03, 0x04, 0, 0, 0,    0,
                                         0xFF, 0,    0,    0,    0,    0xFF, 0,    0,    0, 0, 0xFF, 0});
                 s.headerSize = 124;
                 s.compression = 3;
                 s.masks = {{0x0000FF, 0x00FF00, 0xFF0000}};
                 return s;
             },
         .expected = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF112233, 0xFF010203, 0xFF000000}},
        // 10-bit channels keep their top 8 bits.
        {.name = "Rgb32BitFieldsTenBitChannels",
         .spec =
             [] {
                 // The second pixel is 0x20000000: its red field is 0x200, and dropping two bits
                 // leaves 0x80. The last pixel of the top row, 0x00000200, does the same for blue.
                 BmpSpec s = direct(32, {0xFF, 0xFF, 0xFF, 0x3F, 0x00, 0x00, 0x00, 0x20, 0xFF, 0x03, 0, 0,
                                         0,    0,    0,    0,    0,    0xFC, 0x0F, 0,    0x00, 0x02, 0, 0});
                 s.compression = 3;
                 s.masks = {{0x3FF00000, 0x000FFC00, 0x000003FF}};
                 return s;
             },
         .expected = {0xFF000000, 0xFF00FF00, 0xFF000080, 0xFFFFFFFF, 0xFF800000, 0xFF0000FF}},
        // A colour table in a 24-bit picture is skipped.
        {.name = "Rgb24WithColourTable",
         .spec =
             [] {
                 // The three table entries take 12 bytes and move the rows from 54 to 66; the
                 // colours themselves play no part in the result.
                 BmpSpec s = direct(24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0});
                 s.colours = palette(3);
                 return s;
             },
         .expected = {0xFF070809, 0xFF040506, 0xFF010203, 0xFF030201, 0xFF060504, 0xFF090807}},
        // RLE8, 4 x 3: run, delta, end of line, literal run (padded), end of bitmap.
        {.name = "Rle8",
         .spec =
             [] {
                 // From the bottom row: two pixels of 1, then a delta of 1 right and 1 up, to x =
                 // 3 in the middle row, where one pixel of 2 is drawn. The end of line moves to
                 // the top row, and the literal run writes 3, 2, 1 with a padding byte after it.
                 // Pixels that no code reaches keep index 0.
                 BmpSpec s = indexed(8, 4, {2, 1, 0, 2, 1, 1, 1, 2, 0, 0, 0, 3, 3, 2, 1, 0, 0, 1});
                 s.width = 4;
                 s.height = 3;
                 s.compression = 1;
                 return s;
             },
         .expected = fromIndexes(kP4, {3, 2, 1, 0, 0, 0, 0, 2, 1, 1, 0, 0})},
        // RLE4, 5 x 2: a run alternates the two nibbles; a literal run of 3 nibbles.
        {.name = "Rle4",
         .spec =
             [] {
                 // The run of 5 with 0x12 gives 1, 2, 1, 2, 1 at the bottom. Above it the literal
                 // run takes 3, 4, 5 from two bytes, and a run of 1 takes the high nibble of 0x60.
                 // The fifth pixel is never written and stays 0.
                 BmpSpec s = indexed(4, 16, {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 1, 0x60, 0, 1});
                 s.width = 5;
                 s.compression = 2;
                 return s;
             },
         .expected = fromIndexes(kP16, {3, 4, 5, 6, 0, 1, 2, 1, 2, 1})},
        // Broken RLE: a run past the row end is clipped; data ends mid literal run.
        {.name = "Rle8ClippedAndTruncated",
         .spec =
             [] {
                 // The run of 255 fills the 2 pixels of the bottom row and does not spill into the
                 // next. The literal run announces 5 values but only 2 follow, and none of them is
                 // drawn: the top row stays 0, 0 instead of 2, 3.
                 BmpSpec s = indexed(8, 4, {255, 1, 0, 0, 0, 5, 2, 3});
                 s.width = 2;
                 s.compression = 1;
                 return s;
             },
         .expected = fromIndexes(kP4, {0, 0, 1, 1})},
        {.name = "Rle8DeltaPastTheTopStops",
         .spec =
             [] {
                 // After one pixel of 3 the delta moves up 9 rows in a picture of 2. Decoding ends
                 // there, so the final run of 2 appears nowhere.
                 BmpSpec s = indexed(8, 4, {1, 3, 0, 2, 0, 9, 1, 2});
                 s.width = 2;
                 s.compression = 1;
                 return s;
             },
         .expected = fromIndexes(kP4, {0, 0, 3, 0})},
        // Rows cut short: the missing bytes read as zeros (index 0).
        {.name = "Pal8MissingRowBytes",
         .spec =
             [] {
                 // Only one byte of the top row is present, giving 3, 0, 0. Index 0 here is the
                 // table's first colour, not black.
                 return indexed(8, 4, {1, 2, 3, 0, 3});
             },
         .expected = fromIndexes(kP4, {3, 0, 0, 1, 2, 3})},
    };
}

class BitmapFormatTest : public testing::TestWithParam<FormatCase> {};

// Carries every format case through decoding, conversion and encoding. The second decode reads
// what encode wrote, so reader and writer must agree on the layout. Row order is left out of that
// last comparison, because a top-down picture is written bottom-up.
TEST_P(BitmapFormatTest, DecodesToExpectedPixelsAndRoundTrips) {
    const FormatCase& c = GetParam();
    const BmpSpec spec = c.spec();
    const Bitmap picture = Bitmap::decode(buildBmp(spec));
    EXPECT_EQ(picture.width(), spec.width);
    // The picture reports a positive height even for a file that stores a negative one; the
    // direction is told by isTopDown.
    EXPECT_EQ(picture.height(), std::abs(spec.height));
    EXPECT_EQ(picture.bitsPerPixel(), spec.bits);
    EXPECT_EQ(picture.isTopDown(), spec.height < 0);
    // Only the two run-length schemes count as compressed. Bit fields, 3, just describe where the
    // channels lie.
    EXPECT_EQ(picture.isCompressed(), spec.compression == 1 || spec.compression == 2);
    const Pixels pixels = picture.toRgb32();
    EXPECT_EQ(pixels, c.expected);
    // Over the leftovers of another picture (a display image reused): every
    // value is written, also where rows or runs are missing.
    Pixels reused(pixels.size(), 0x5A5A5A5Au);
    picture.toRgb32(reused);
    EXPECT_EQ(reused, c.expected);

    const Bytes encoded = encodeToBytes(picture);
    // encodedSize must predict the length of what encode writes, to the byte.
    EXPECT_EQ(encoded.size(), picture.encodedSize());
    const Bitmap again = Bitmap::decode(encoded);
    EXPECT_EQ(again.width(), picture.width());
    EXPECT_EQ(again.height(), picture.height());
    EXPECT_EQ(again.bitsPerPixel(), picture.bitsPerPixel());
    EXPECT_EQ(again.toRgb32(), pixels);
}

TEST(BitmapConvertTest, RefusesAnOutputOfAnotherSize) {
    const Bitmap picture = Bitmap::decode(buildBmp(indexed(8, 4, {1, 2, 3, 0, 3, 2, 1, 0})));
    // The picture has 3 x 2 = 6 pixels, so one too few, one too many and none are tried; a larger
    // buffer is refused too. The untouched fill shows that the size is checked before a pixel is
    // written.
    for (const size_t size : {size_t{5}, size_t{7}, size_t{0}}) {
        Pixels out(size, 0x5A5A5A5Au);
        EXPECT_THROW(picture.toRgb32(out), std::invalid_argument) << size;
        EXPECT_EQ(out, Pixels(size, 0x5A5A5A5Au)) << size;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, BitmapFormatTest, testing::ValuesIn(formatCases()),
                         [](const testing::TestParamInfo<FormatCase>& p) { return p.param.name; });

// ---- Encoding: byte layout ----

struct EncodedFields {
    explicit EncodedFields(const Bytes& b) : bytes(b) {}
    uint32_t u32(size_t at) const { return loadU32LE(bytes.data() + at); }
    uint16_t u16(size_t at) const { return loadU16LE(bytes.data() + at); }
    // Only a reference is kept, so the bytes must outlive this object.
    const Bytes& bytes;
};

// The source has a 108-byte header, a gap of 6 bytes and one byte after its rows. Encoding
// normalises all three: a 40-byte header, rows directly after the table and nothing behind them.
// The resolution and the colour table carry over.
TEST(BitmapEncodeTest, WritesFileHeaderInfoHeaderTableAndRowsFromALongerHeader) {
    BmpSpec spec = indexed(8, 4, {3, 2, 1, 0, 0, 1, 2, 0, 0xAB});  // one byte beyond the image
    spec.headerSize = 108;
    spec.xPelsPerMeter = 2835;
    spec.yPelsPerMeter = 1417;
    spec.gap = 6;
    const Bytes source = buildBmp(spec);
    const Bytes out = encodeToBytes(Bitmap::decode(source));
    const EncodedFields f(out);

    // File header, info header and four 4-byte colours: 70, with the gap not carried over.
    const uint32_t pixelOffset = 14 + 40 + 4 * 4;
    ASSERT_EQ(out.size(), pixelOffset + 8u);
    EXPECT_EQ(out[0], 'B');
    EXPECT_EQ(out[1], 'M');
    EXPECT_EQ(f.u32(2), out.size());  // file size
    EXPECT_EQ(f.u32(6), 0u);          // both reserved words
    EXPECT_EQ(f.u32(10), pixelOffset);
    EXPECT_EQ(f.u32(14), 40u);
    EXPECT_EQ(f.u32(18), 3u);
    EXPECT_EQ(f.u32(22), 2u);
    EXPECT_EQ(f.u16(26), 1u);
    EXPECT_EQ(f.u16(28), 8u);
    EXPECT_EQ(f.u32(30), 0u);
    EXPECT_EQ(f.u32(34), 8u);  // image size: stride 4 x 2 rows
    EXPECT_EQ(f.u32(38), 2835u);
    EXPECT_EQ(f.u32(42), 1417u);
    EXPECT_EQ(f.u32(46), 4u);  // colours used
    EXPECT_EQ(f.u32(50), 0u);  // colours important
    const size_t table = 14 + 108;
    // The table moves from 122 in the source to 54 in the output, and its 16 bytes must be
    // identical.
    EXPECT_TRUE(std::equal(out.begin() + 54, out.begin() + pixelOffset, source.begin() + table));
    EXPECT_EQ(Bytes(out.begin() + pixelOffset, out.end()), (Bytes{3, 2, 1, 0, 0, 1, 2, 0}));
}

TEST(BitmapEncodeTest, WritesMasksAfterTheInfoHeaderForBitFields) {
    // Two pixels of 16 bits make a 4-byte row, so 8 bytes are two whole rows without padding.
    BmpSpec spec = direct(16, Bytes(8, 0x5A));
    spec.width = 2;
    spec.headerSize = 56;
    spec.compression = 3;
    spec.masks = {{0xF800, 0x07E0, 0x001F}};
    const Bytes out = encodeToBytes(Bitmap::decode(buildBmp(spec)));
    const EncodedFields f(out);
    // The masks leave the 56-byte source header and take 12 bytes of their own after the 40-byte
    // one. The rows therefore start at 66 and the file is 74 bytes long.
    ASSERT_EQ(out.size(), 14u + 40 + 12 + 8);
    EXPECT_EQ(f.u32(10), 66u);
    EXPECT_EQ(f.u32(14), 40u);
    EXPECT_EQ(f.u32(30), 3u);
    EXPECT_EQ(f.u32(46), 0u);
    EXPECT_EQ(f.u32(54), 0xF800u);
    EXPECT_EQ(f.u32(58), 0x07E0u);
    EXPECT_EQ(f.u32(62), 0x001Fu);
}

TEST(BitmapEncodeTest, PlainThirtyTwoBitsFromAV5HeaderGetsNoMasks) {
    BmpSpec spec = direct(32, Bytes(24, 0x11));
    spec.headerSize = 124;
    spec.masks = {{0xFF, 0xFF00, 0xFF0000}};  // present but unused: not bit fields
    const Bytes out = encodeToBytes(Bitmap::decode(buildBmp(spec)));
    // With compression 0 the masks in the source header have no meaning, and no 12 bytes are
    // written for them: 54 bytes of headers and 3 x 2 x 4 of pixels.
    EXPECT_EQ(out.size(), 14u + 40 + 24);
    EXPECT_EQ(EncodedFields(out).u32(10), 54u);
    EXPECT_EQ(EncodedFields(out).u32(30), 0u);
}

TEST(BitmapEncodeTest, CoreHeaderSourceGetsAnInfoHeaderAndFourByteColours) {
    BmpSpec spec = indexed(8, 256, {1, 2, 3, 0, 4, 5, 6, 0});
    spec.headerSize = 12;
    const Bytes out = encodeToBytes(Bitmap::decode(buildBmp(spec)));
    const EncodedFields f(out);
    // The table grows from 256 x 3 = 768 bytes to 256 x 4 = 1024.
    ASSERT_EQ(out.size(), 14u + 40 + 1024 + 8);
    EXPECT_EQ(f.u32(14), 40u);
    EXPECT_EQ(f.u32(46), 256u);
    EXPECT_EQ(f.u32(10), 14u + 40 + 1024);
    for (size_t i = 0; i < 256; ++i) {
        const uint32_t c = spec.colours[i];
        // Read as a little-endian number, the bytes b, g, r, 0 give 0x00RRGGBB, the form the spec
        // keeps its colours in.
        ASSERT_EQ(f.u32(54 + 4 * i), c) << "entry " << i;  // b, g, r, 0
    }
}

TEST(BitmapEncodeTest, WritesTopDownRowsBottomUpAndFillsMissingBytesWithZeros) {
    BmpSpec spec = indexed(8, 4, {1, 1, 1, 0, 2, 2, 2, 0, 3});  // third row mostly missing
    spec.height = -3;
    const Bitmap source = Bitmap::decode(buildBmp(spec));
    const Bytes out = encodeToBytes(source);
    const EncodedFields f(out);
    // A positive height: the skin loader counts rows from it, so a negative one
    // would make the saved skin impossible to open again.
    EXPECT_EQ(static_cast<int32_t>(f.u32(22)), 3);
    EXPECT_EQ(f.u32(34), 12u);
    // The rows come out in reverse order. The source's last row held a single 3 and is completed
    // with zeros before it is written first.
    EXPECT_EQ(Bytes(out.end() - 12, out.end()), (Bytes{3, 0, 0, 0, 2, 2, 2, 0, 1, 1, 1, 0}));
    EXPECT_EQ(f.u32(2), out.size());
    const Bitmap again = Bitmap::decode(out);
    EXPECT_FALSE(again.isTopDown());
    EXPECT_EQ(again.toRgb32(), source.toRgb32());
}

// A compressed picture is passed through as it came: its long header, the gap and the two bytes
// after the end-of-bitmap code survive. An uncompressed one is rebuilt with a 40-byte header
// instead, so code that assumes one layout for all output would be wrong.
TEST(BitmapEncodeTest, CompressedPictureWritesItsExactOriginalBytes) {
    for (uint32_t compression : {1u, 2u}) {
        // Scheme 1 needs 8 bits a pixel and scheme 2 needs 4; any other pairing is refused by
        // decode.
        BmpSpec spec = indexed(compression == 1 ? 8 : 4, 4, {2, 1, 0, 0, 2, 3, 0, 1, 0xDE, 0xAD});
        spec.width = 2;
        spec.compression = compression;
        spec.headerSize = 124;
        spec.gap = 3;
        const Bytes source = buildBmp(spec);
        const Bitmap picture = Bitmap::decode(source);
        EXPECT_EQ(encodeToBytes(picture), source) << "compression " << compression;
        EXPECT_EQ(picture.encodedSize(), source.size());
    }
}

TEST(BitmapEncodeTest, EmptyPicturesWriteNothing) {
    BmpSpec zeroWidth = indexed(8, 2, {});
    zeroWidth.width = 0;
    // Three ways to an empty picture: default construction, no bytes at all, and a well-formed
    // file of width 0, which is accepted rather than refused.
    for (const Bitmap& picture : {Bitmap(), Bitmap::decode({}), Bitmap::decode(buildBmp(zeroWidth))}) {
        EXPECT_TRUE(picture.empty());
        // One side of 0 is enough; the test does not require both to be.
        EXPECT_EQ(picture.width() * picture.height(), 0);
        EXPECT_TRUE(encodeToBytes(picture).empty());
        EXPECT_EQ(picture.encodedSize(), 0u);
        EXPECT_TRUE(picture.toRgb32().empty());
    }
}

// ---- Where the rows are taken ----

struct OffsetCase {
    std::string name;
    size_t gap;
    // Takes the place where the rows really start and returns the value to write in the header, so
    // a case can be right, slightly wrong or far off.
    std::function<uint32_t(uint32_t rowsAt)> offset;  // the pixel-offset field written
};

std::ostream& operator<<(std::ostream& os, const OffsetCase& c) { return os << c.name; }

class BitmapPixelOffsetTest : public testing::TestWithParam<OffsetCase> {};

// Each case must give the pixels 2, 3 whatever the header says. With no gap the rows are at 70 in
// a file of 74 bytes: 64 lies inside the table and 75 past the end, so both are ignored and the
// place after the table is used. With a gap of 10 the offset 80 is the only way to find the rows,
// so a plausible value has to be followed.
TEST_P(BitmapPixelOffsetTest, RowsComeFromTheOffsetOnlyWhenItIsPlausible) {
    // 2 x 1, 8 bits, 4 colours; the rows are the last 4 bytes of the file.
    BmpSpec spec = indexed(8, 4, {2, 3, 0, 0});
    spec.width = 2;
    spec.height = 1;
    spec.gap = GetParam().gap;
    // The same sum as in buildBmp, repeated because the offset field has to be chosen before the
    // file is built. The 16 is four colours of 4 bytes.
    const uint32_t rowsAt = static_cast<uint32_t>(14 + 40 + 16 + spec.gap);
    spec.pixelOffset = GetParam().offset(rowsAt);
    const Bitmap picture = Bitmap::decode(buildBmp(spec));
    EXPECT_EQ(picture.toRgb32(), fromIndexes(kP4, {2, 3}));
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, BitmapPixelOffsetTest,
    testing::Values(OffsetCase{.name = "RightAfterTheTable", .gap = 0, .offset = [](uint32_t at) { return at; }},
                    OffsetCase{.name = "AfterAGap", .gap = 10, .offset = [](uint32_t at) { return at; }},
                    OffsetCase{.name = "ZeroMeansAfterTheTable", .gap = 0, .offset = [](uint32_t) { return 0u; }},
                    OffsetCase{.name = "InsideTheTable", .gap = 0, .offset = [](uint32_t at) { return at - 6; }},
                    OffsetCase{.name = "PastTheEnd", .gap = 0, .offset = [](uint32_t at) { return at + 5; }},
                    OffsetCase{.name = "Huge", .gap = 0, .offset = [](uint32_t) { return 0xFFFFFFF0u; }}),
    [](const testing::TestParamInfo<OffsetCase>& p) { return p.param.name; });

// ---- Refusals ----

struct RefusalCase {
    std::string name;
    std::function<Bytes()> bytes;
};

std::ostream& operator<<(std::ostream& os, const RefusalCase& c) { return os << c.name; }

class BitmapRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(BitmapRefusalTest, RaisesInvalidImage) {
    const Bytes bytes = GetParam().bytes();
    // Comparing the kind matters: a file refused for another reason, or not refused at all, fails
    // the test.
    EXPECT_EQ(failureKindOf([&] { Bitmap::decode(bytes); }), FailureKind::InvalidImage);
}

// Starts from an accepted picture, 3 x 2 at 8 bits with 4 colours and two full rows, and applies
// the change before the file is built. The layout therefore follows the change, as with a longer
// header or a cleared table.
Bytes with(std::function<void(BmpSpec&)> change) {
    BmpSpec s = indexed(8, 4, Bytes(8, 1));
    change(s);
    return buildBmp(s);
}

// Changes four bytes of a finished file and leaves its layout alone. The huge header size needs
// this: set in the spec, it would make buildBmp allocate nearly 4 GiB. The parameter is a copy, so
// the caller's bytes are unchanged.
Bytes patched(Bytes b, size_t at, uint32_t value) {
    put32(b, at, value);
    return b;
}

// Lists the malformed files. Some values are picked for the arithmetic they would upset: the
// smallest 32-bit height has no positive counterpart, and 0x40000001 colours times 4 is
// 0x100000004, which cut to 32 bits is just 4 and would look like a table of one entry.
std::vector<RefusalCase> refusalCases() {
    return {
        {.name = "NotBM",
         .bytes =
             [] {
                 Bytes b = with([](BmpSpec&) {});
                 b[1] = 'A';
                 return b;
             }},
        {.name = "OnlyTheSignature",
         .bytes =
             [] {
                 return Bytes{'B', 'M'};
             }},
        {.name = "FileHeaderOnly",
         .bytes =
             [] {
                 Bytes b = with([](BmpSpec&) {});
                 // Leaves the file header whole, with not even the size of the info header behind
                 // it.
                 b.resize(14);
                 return b;
             }},
        {.name = "InfoHeaderCut",
         .bytes =
             [] {
                 Bytes b = with([](BmpSpec&) {});
                 // The info header needs bytes 14 to 54, so this cuts it 14 bytes short.
                 b.resize(40);
                 return b;
             }},
        {.name = "PlanesZero", .bytes = [] { return with([](BmpSpec& s) { s.planes = 0; }); }},
        {.name = "PlanesTwo", .bytes = [] { return with([](BmpSpec& s) { s.planes = 2; }); }},
        {.name = "CorePlanesTwo",
         .bytes =
             [] {
                 return with([](BmpSpec& s) {
                     s.headerSize = 12;
                     s.planes = 2;
                     // Supplies the full table a 12-byte header implies, so that the plane count
                     // is what gets the file refused and not a short table.
                     s.colours = palette(256);
                 });
             }},
        {.name = "HeaderSize16", .bytes = [] { return with([](BmpSpec& s) { s.headerSize = 16; }); }},
        {.name = "HeaderSize64", .bytes = [] { return with([](BmpSpec& s) { s.headerSize = 64; }); }},
        {.name = "HeaderSizeHuge", .bytes = [] { return patched(with([](BmpSpec&) {}), 14, 0xFFFFFFF0u); }},
        {.name = "Jpeg", .bytes = [] { return with([](BmpSpec& s) { s.compression = 4; }); }},
        {.name = "Png", .bytes = [] { return with([](BmpSpec& s) { s.compression = 5; }); }},
        {.name = "AlphaBitFields",
         .bytes =
             [] {
                 return with([](BmpSpec& s) {
                     s.bits = 32;
                     s.compression = 6;
                 });
             }},
        {.name = "Bits0", .bytes = [] { return with([](BmpSpec& s) { s.bits = 0; }); }},
        {.name = "Bits64", .bytes = [] { return with([](BmpSpec& s) { s.bits = 64; }); }},
        {.name = "Bits7", .bytes = [] { return with([](BmpSpec& s) { s.bits = 7; }); }},
        {.name = "Rle8With4Bits",
         .bytes =
             [] {
                 return with([](BmpSpec& s) {
                     s.bits = 4;
                     s.compression = 1;
                 });
             }},
        {.name = "Rle4With8Bits", .bytes = [] { return with([](BmpSpec& s) { s.compression = 2; }); }},
        {.name = "BitFieldsWith24Bits",
         .bytes =
             [] {
                 return with([](BmpSpec& s) {
                     s.bits = 24;
                     s.compression = 3;
                     // Masks are given so that their absence cannot be the reason for the refusal;
                     // bit fields go with 16 or 32 bits, not 24.
                     s.masks = {{1, 2, 4}};
                 });
             }},
        {.name = "Core16Bits",
         .bytes =
             [] {
                 return with([](BmpSpec& s) {
                     s.headerSize = 12;
                     s.bits = 16;
                     s.colours.clear();
                 });
             }},
        {.name = "TopDownRle",
         .bytes =
             [] {
                 return with([](BmpSpec& s) {
                     s.compression = 1;
                     // Run-length data is defined from the bottom row up, so it cannot be combined
                     // with a negative height.
                     s.height = -2;
                 });
             }},
        {.name = "NegativeWidth", .bytes = [] { return with([](BmpSpec& s) { s.width = -3; }); }},
        {.name = "HeightMinInt",
         .bytes = [] { return with([](BmpSpec& s) { s.height = std::numeric_limits<int32_t>::min(); }); }},
        {.name = "MasksPastTheEnd",
         .bytes =
             [] {
                 Bytes b = with([](BmpSpec& s) {
                     s.bits = 16;
                     s.compression = 3;
                     s.colours.clear();
                     s.rows.clear();
                 });
                 // This lengthens the file: no masks were set, so it was 54 bytes long. At 60 it
                 // holds only 6 of the 12 mask bytes the header calls for.
                 b.resize(60);
                 return b;
             }},
        {.name = "ColourTablePastTheEnd",
         .bytes =
             [] {
                 return with([](BmpSpec& s) {
                     // Claims 7 colours, 28 bytes, while 16 bytes of table follow. The rows are
                     // removed because their bytes could otherwise fill part of the claimed table.
                     s.coloursUsed = 7;
                     s.rows.clear();
                 });
             }},
        {.name = "ColoursUsedHuge", .bytes = [] { return with([](BmpSpec& s) { s.coloursUsed = 0xFFFFFFFFu; }); }},
        {.name = "ColoursUsedTimesFourWraps32Bits",
         .bytes = [] { return with([](BmpSpec& s) { s.coloursUsed = 0x40000001u; }); }},
        {.name = "CoreFullTableMissing", .bytes = [] { return with([](BmpSpec& s) { s.headerSize = 12; }); }},
        // Size claims: the file is tiny, nothing of that size may be allocated.
        {.name = "JustOverThePixelLimit",
         .bytes =
             [] {
                 return with([](BmpSpec& s) {
                     // One column more than the largest accepted picture: 8193 x 8192 is 67117056
                     // pixels against 67108864.
                     s.width = 8193;
                     s.height = 8192;
                 });
             }},
        {.name = "HugeTopDown",
         .bytes =
             [] {
                 return with([](BmpSpec& s) {
                     // The product is 2 to the power of 32, which is 0 in 32-bit arithmetic and
                     // would slip under a limit computed that way.
                     s.width = 65536;
                     s.height = -65536;
                 });
             }},
        {.name = "MaxWidthMaxHeight",
         .bytes =
             [] {
                 return with([](BmpSpec& s) {
                     // At 4 bytes a pixel the total is just under 2 to the power of 64, beyond
                     // what a signed 64-bit number holds.
                     s.width = 0x7FFFFFFF;
                     s.height = 0x7FFFFFFF;
                     s.bits = 32;
                     s.colours.clear();
                 });
             }},
        {.name = "MaxWidthTwoRows",
         .bytes =
             [] {
                 return with([](BmpSpec& s) {
                     // A single row is already 8589934588 bytes, more than 32 bits can express,
                     // even though the height is only 2.
                     s.width = 0x7FFFFFFF;
                     s.bits = 32;
                     s.colours.clear();
                 });
             }},
        {.name = "CoreMaxSize",
         .bytes =
             [] {
                 return with([](BmpSpec& s) {
                     s.headerSize = 12;
                     // The largest sides a 12-byte header can state. The 4294836225 pixels still
                     // fit in 32 unsigned bits, but their byte count does not.
                     s.width = 65535;
                     s.height = 65535;
                     s.bits = 24;
                     s.colours.clear();
                 });
             }},
    };
}

INSTANTIATE_TEST_SUITE_P(Refusals, BitmapRefusalTest, testing::ValuesIn(refusalCases()),
                         [](const testing::TestParamInfo<RefusalCase>& p) { return p.param.name; });

TEST(BitmapLimitTest, AcceptsAPictureExactlyAtThePixelLimitWithoutItsRows) {
    BmpSpec spec = indexed(8, 2, {});
    spec.width = 8192;
    spec.height = 8192;  // 8192 * 8192 * 4 bytes = the limit exactly
    const Bitmap picture = Bitmap::decode(buildBmp(spec));
    EXPECT_EQ(picture.width(), 8192);
    EXPECT_EQ(picture.height(), 8192);
    // The size counts full rows although the source has none, because encoding fills them with
    // zeros: 62 bytes of headers and table plus 67108864.
    EXPECT_EQ(picture.encodedSize(), 14u + 40 + 8 + 8192u * 8192u);
}

TEST(BitmapDecodeTest, EmptyInputIsTheEmptyPicture) {
    const Bitmap picture = Bitmap::decode({});
    EXPECT_EQ(picture.width(), 0);
    EXPECT_EQ(picture.height(), 0);
    EXPECT_TRUE(picture.empty());
}

TEST(BitmapDecodeTest, InvalidImageCarriesTheUserText) {
    const auto failure = captureFailure([] { Bitmap::decode({'X', 'X'}); });
    ASSERT_TRUE(failure);
    EXPECT_STREQ(failure->what(), "Bitmap image is not valid");
}

// ---- Files ----

TEST(BitmapFileTest, EncodeToFileThenDecodeFileRoundTrips) {
    testsupport::TempDir dir;
    const Bitmap picture = Bitmap::decode(buildBmp(indexed(4, 16, {0x12, 0x30, 0, 0, 0x45, 0x60, 0, 0})));
    const std::string path = dir.file("picture.png");  // the extension does not matter
    testsupport::writeFile(path, Bytes(100, 7));       // replaced
    picture.encodeToFile(path);
    EXPECT_EQ(testsupport::readFile(path), encodeToBytes(picture));
    const Bitmap loaded = Bitmap::decodeFile(path);
    EXPECT_EQ(loaded.toRgb32(), picture.toRgb32());
}

TEST(BitmapFileTest, ReportsOpenAndCreateFailuresWithThePath) {
    testsupport::TempDir dir;
    const std::string missing = dir.file("missing.bmp");
    const auto failure = captureFailure([&] { Bitmap::decodeFile(missing); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), FailureKind::Open);
    EXPECT_EQ(std::string(failure->what()), "Cannot open file " + missing);
    const Bitmap picture = Bitmap::decode(buildBmp(indexed(8, 2, Bytes(8, 1))));
    // None of these folders exists. The write must fail as Create, which also shows that
    // encodeToFile makes no folders on the way.
    const std::string unreachable = dir.file("no/such/folder/out.bmp");
    EXPECT_EQ(failureKindOf([&] { picture.encodeToFile(unreachable); }), FailureKind::Create);
}

TEST(BitmapFileTest, EmptyFileIsTheEmptyPicture) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("empty.bmp"), {});
    EXPECT_TRUE(Bitmap::decodeFile(dir.file("empty.bmp")).empty());
}

// ---- The BMP suite: expected outcome of every file ----

// Decoded size "WxH", or "invalid" for "Bitmap image is not valid".
const std::map<std::string, std::string> kSuiteManifest = {
    {"g/pal1.bmp", "127x64"},           {"g/pal1bg.bmp", "127x64"},
    {"g/pal1wb.bmp", "127x64"},         {"g/pal4.bmp", "127x64"},
    {"g/pal4gs.bmp", "127x64"},         {"g/pal4rle.bmp", "127x64"},
    {"g/pal8-0.bmp", "127x64"},         {"g/pal8.bmp", "127x64"},
    {"g/pal8gs.bmp", "127x64"},         {"g/pal8nonsquare.bmp", "127x32"},
    {"g/pal8os2.bmp", "127x64"},        {"g/pal8rle.bmp", "127x64"},
    {"g/pal8topdown.bmp", "127x64"},    {"g/pal8v4.bmp", "127x64"},
    {"g/pal8v5.bmp", "127x64"},         {"g/pal8w124.bmp", "124x61"},
    {"g/pal8w125.bmp", "125x62"},       {"g/pal8w126.bmp", "126x63"},
    {"g/rgb16-565.bmp", "127x64"},      {"g/rgb16-565pal.bmp", "127x64"},
    {"g/rgb16.bmp", "127x64"},          {"g/rgb16bfdef.bmp", "127x64"},
    {"g/rgb24.bmp", "127x64"},          {"g/rgb24pal.bmp", "127x64"},
    {"g/rgb32.bmp", "127x64"},          {"g/rgb32bf.bmp", "127x64"},
    {"g/rgb32bfdef.bmp", "127x64"},

    {"q/pal1huffmsb.bmp", "invalid"},  // Huffman 1D compression
    {"q/pal1p1.bmp", "127x64"},         {"q/pal2.bmp", "127x64"},
    {"q/pal2color.bmp", "127x64"},      {"q/pal4rlecut.bmp", "127x64"},
    {"q/pal4rletrns.bmp", "127x64"},    {"q/pal8offs.bmp", "127x64"},
    {"q/pal8os2-hs.bmp", "127x64"},     {"q/pal8os2-sz.bmp", "127x64"},
    {"q/pal8os2sp.bmp", "127x64"},      {"q/pal8os2v2-16.bmp", "invalid"},  // OS/2 2.x header of 16 bytes
    {"q/pal8os2v2-40sz.bmp", "127x64"}, {"q/pal8os2v2-sz.bmp", "invalid"},  // OS/2 2.x header of 64 bytes
    {"q/pal8os2v2.bmp", "invalid"},     {"q/pal8oversizepal.bmp", "127x64"},
    {"q/pal8rlecut.bmp", "127x64"},     {"q/pal8rletrns.bmp", "127x64"},
    {"q/rgb16-231.bmp", "127x64"},      {"q/rgb16-3103.bmp", "127x64"},
    {"q/rgb16faketrns.bmp", "127x64"},  {"q/rgb24jpeg.bmp", "invalid"},
    {"q/rgb24largepal.bmp", "127x64"},  {"q/rgb24lprof.bmp", "127x64"},
    {"q/rgb24png.bmp", "invalid"},      {"q/rgb24prof.bmp", "127x64"},
    {"q/rgb24prof2.bmp", "127x64"},     {"q/rgb24rle24.bmp", "invalid"},  // OS/2 RLE24
    {"q/rgb32-111110.bmp", "127x64"},   {"q/rgb32-7187.bmp", "127x64"},
    {"q/rgb32-xbgr.bmp", "127x64"},     {"q/rgb32fakealpha.bmp", "127x64"},
    {"q/rgb32h52.bmp", "127x64"},       {"q/rgba16-1924.bmp", "127x64"},
    {"q/rgba16-4444.bmp", "127x64"},    {"q/rgba16-5551.bmp", "127x64"},
    {"q/rgba32-1.bmp", "127x64"},       {"q/rgba32-1010102.bmp", "127x64"},
    {"q/rgba32-2.bmp", "127x64"},       {"q/rgba32-61754.bmp", "127x64"},
    {"q/rgba32-81284.bmp", "127x64"},   {"q/rgba32abf.bmp", "invalid"},  // alpha bit-fields compression
    {"q/rgba32h56.bmp", "127x64"},      {"q/rgba64.bmp", "invalid"},     // 64 bits per pixel

    {"b/badbitcount.bmp", "invalid"},   {"b/badbitssize.bmp", "127x64"},  // image-size field is not used
    {"b/baddens1.bmp", "127x64"},       {"b/baddens2.bmp", "127x64"},
    {"b/badfilesize.bmp", "127x64"},  // file-size field is not used
    {"b/badheadersize.bmp", "invalid"}, {"b/badpalettesize.bmp", "invalid"},
    {"b/badplanes.bmp", "invalid"},     {"b/badrle.bmp", "127x64"},
    {"b/badrle4.bmp", "127x64"},        {"b/badrle4bis.bmp", "127x64"},
    {"b/badrle4ter.bmp", "127x64"},     {"b/badrlebis.bmp", "127x64"},
    {"b/badrleter.bmp", "127x64"},      {"b/badwidth.bmp", "invalid"},  // negative width
    {"b/pal8badindex.bmp", "127x64"},                                   // indexes beyond the table show black
    {"b/reallybig.bmp", "invalid"},                                     // over the decoded-pixel limit
    {"b/rgb16-880.bmp", "127x64"},      {"b/rletopdown.bmp", "invalid"},
    {"b/shortfile.bmp", "127x64"},  // missing rows read as zeros
};

// Returns names relative to the suite's root, such as "g/pal8.bmp", which are the keys of the
// manifest. A folder that does not exist is skipped, so an absent suite gives an empty list, and
// the test reports that with the path it looked in.
std::vector<std::string> suiteFiles() {
    std::vector<std::string> files;
    const std::filesystem::path root(ZORM_BMPSUITE_DIR);
    for (const char* dir : {"g", "q", "b"}) {
        if (!std::filesystem::is_directory(root / dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(root / dir)) {
            if (entry.path().extension() == ".bmp")
                files.push_back(std::string(dir) + "/" + entry.path().filename().string());
        }
    }
    // Directory order is unspecified; sorting makes the files run in the same order everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

// Compares folder and manifest in both directions. A file without an entry fails at the lookup,
// and the count at the end catches entries without a file: every file found had an entry and names
// do not repeat, so equal counts mean equal sets.
TEST(BitmapSuiteTest, EveryFileHasItsExpectedOutcome) {
    const std::vector<std::string> files = suiteFiles();
    ASSERT_FALSE(files.empty()) << "BMP suite not found at " << ZORM_BMPSUITE_DIR;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const auto expected = kSuiteManifest.find(name);
        ASSERT_NE(expected, kSuiteManifest.end()) << "no expected outcome recorded";
        std::string outcome;
        const auto failure = failureKindOf([&] {
            const Bitmap picture = Bitmap::decodeFile(std::string(ZORM_BMPSUITE_DIR) + "/" + name);
            // Set as soon as decoding succeeds. If conversion or encoding then raises a failure,
            // the text is replaced by "invalid" below and no longer matches a size in the
            // manifest.
            outcome = std::to_string(picture.width()) + "x" + std::to_string(picture.height());
            const Pixels pixels = picture.toRgb32();
            // The cast to size_t comes before the multiplication, so the product is not computed
            // in int.
            ASSERT_EQ(pixels.size(), static_cast<size_t>(picture.width()) * picture.height());
            // Whatever was decoded survives encoding unchanged.
            const Bitmap again = Bitmap::decode(encodeToBytes(picture));
            EXPECT_EQ(again.toRgb32(), pixels);
        });
        // A failed ASSERT inside the lambda only leaves the lambda. This stops the test itself, so
        // that the loop does not go on after it.
        ASSERT_FALSE(HasFatalFailure());
        if (failure) {
            // Only this kind counts as "invalid" in the manifest; a file that could not be opened,
            // for example, stops the test instead.
            ASSERT_EQ(failure, FailureKind::InvalidImage);
            outcome = "invalid";
        }
        EXPECT_EQ(outcome, expected->second);
    }
    EXPECT_EQ(files.size(), kSuiteManifest.size()) << "manifest lists files the suite lacks";
}

}  // namespace
