// The BMP header module: the decoder's and the verifier's readings of a
// picture's dimensions are one, and the one writer lays its fields where a
// BMP has them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/bmp_header.h"
#include "skin/byte_stream.h"
#include "skin/skin_loader.h"
#include "skin/verify.h"
#include "support/skin_builder.h"

namespace {

namespace bmp = skin::bmp;
using Bytes = std::vector<unsigned char>;

void put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, static_cast<uint16_t>(v));
    put16(b, static_cast<uint16_t>(v >> 16));
}

// A 1-bit picture with a 12-byte core header, its two 3-byte colour entries
// and every row. The pixel-data offset is left 0, as the skins that store such
// pictures have it: the load then passes the image on as stored (its fields
// at the 40-byte header's places would make no sense) and the rows follow the
// colour table.
Bytes coreHeaderBmp(uint16_t width, uint16_t height) {
    Bytes b = {'B', 'M'};
    put32(b, 0);  // file size, set below
    put32(b, 0);  // reserved
    put32(b, 0);  // pixel-data offset
    put32(b, bmp::kCoreHeaderSize);
    put16(b, width);
    put16(b, height);
    put16(b, 1);  // planes
    put16(b, 1);  // bits per pixel
    b.insert(b.end(), {0, 0, 0, 0xFF, 0xFF, 0xFF});
    b.resize(b.size() + bmp::RowStride(1, width) * height, 0x55);
    skin::storeU32LE(b.data() + bmp::kFileSizeField, static_cast<uint32_t>(b.size()));
    return b;
}

std::vector<skin::Finding> verify(const Bytes& skinBytes) {
    skin::MemoryStream stream{Bytes(skinBytes)};
    return skin::VerifySkin(stream);
}

struct CoreHeightCase {
    uint16_t bmpHeight;
    uint16_t recordHeight;
    bool mismatch;
};

class CoreHeaderHeightTest : public ::testing::TestWithParam<CoreHeightCase> {};

// The height of a core header is an unsigned 16-bit row count for the load
// and for verify alike: 40000 rows are 40000, not -25536.
TEST_P(CoreHeaderHeightTest, LoadAndVerifyReadTheSameRowCount) {
    const CoreHeightCase& c = GetParam();
    testsupport::SkinBuilder builder;
    builder.addEntry(builder.addRecord({.bmp = coreHeaderBmp(3, c.bmpHeight), .width = 3, .height = c.recordHeight}));
    const testsupport::BuiltSkin built = builder.build();

    skin::SkinDocument doc;
    skin::MemoryStream source{Bytes(built.bytes)};
    ASSERT_EQ(skin::LoadSkin(doc, source), skin::LoadResult::Loaded);
    EXPECT_EQ(doc.entry(0).picture.height(), c.bmpHeight);

    bool mismatch = false;
    for (const skin::Finding& f : verify(built.bytes)) {
        ASSERT_EQ(f.kind, skin::FindingKind::DimensionMismatch) << skin::FormatFinding(f);
        mismatch = true;
        EXPECT_NE(f.message.find("the BMP holds 3 x " + std::to_string(c.bmpHeight)), std::string::npos) << f.message;
    }
    EXPECT_EQ(mismatch, c.mismatch);
}

INSTANTIATE_TEST_SUITE_P(Heights, CoreHeaderHeightTest,
                         ::testing::Values(CoreHeightCase{.bmpHeight = 40000, .recordHeight = 40000, .mismatch = false},
                                           CoreHeightCase{.bmpHeight = 32768, .recordHeight = 32768, .mismatch = false},
                                           CoreHeightCase{.bmpHeight = 65535, .recordHeight = 65535, .mismatch = false},
                                           // The record's own field is compared with the rows the load makes.
                                           CoreHeightCase{.bmpHeight = 40000, .recordHeight = 25536, .mismatch = true},
                                           CoreHeightCase{.bmpHeight = 7, .recordHeight = 7, .mismatch = false}));

// The two readings of one core header: the decoder's by the header's own
// layout, the normaliser's at the 40-byte header's places.
TEST(HeaderReadingsTest, CoreHeaderIsReadByItsLayoutOrAtFixedPlaces) {
    const Bytes b = coreHeaderBmp(3, 40000);
    const bmp::HeaderFields fields = bmp::ReadHeaderFields(b.data(), b.size());

    const std::optional<bmp::DecoderReading> decoder = bmp::ReadForDecoder(fields);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->width, 3u);
    EXPECT_EQ(decoder->height, 40000u);
    EXPECT_FALSE(decoder->topDown);
    EXPECT_EQ(decoder->colourEntrySize, bmp::kTripleEntrySize);
    EXPECT_EQ(decoder->colourTableOffset, bmp::kFileHeaderSize + bmp::kCoreHeaderSize);
    EXPECT_EQ(decoder->pixelOffset, bmp::kFileHeaderSize + bmp::kCoreHeaderSize + 2 * bmp::kTripleEntrySize);

    const std::optional<bmp::NormaliserReading> normaliser = bmp::ReadForNormaliser(fields);
    ASSERT_TRUE(normaliser);
    // Width and height make one 32-bit width, planes and bits the height,
    // and the colour table's third and fourth bytes the bit count.
    EXPECT_EQ(normaliser->stride, bmp::RowStride(0xFF00, 3 + (40000u << 16)));
    EXPECT_EQ(normaliser->rows, 1u + (1u << 16));
}

// The writer's bytes, field by field, for the two cases only it handles:
// masks after the info header, and 3-byte colour entries widened to four.
TEST(WriteHeadersTest, LaysOutTheFieldsMasksAndWidenedColourTable) {
    const unsigned char triples[] = {1, 2, 3, 4, 5, 6};
    const Bytes indexed = bmp::WriteHeaders({.width = 33,
                                             .height = 2,
                                             .bitsPerPixel = 1,
                                             .xPelsPerMeter = 2835,
                                             .yPelsPerMeter = 3780,
                                             .colours = triples,
                                             .colourCount = 2,
                                             .colourEntrySize = bmp::kTripleEntrySize});
    Bytes expected = {'B', 'M'};
    put32(expected, 62 + 16);  // file size: headers + 2 rows of 8 bytes
    put32(expected, 0);
    put32(expected, 62);  // pixel-data offset
    put32(expected, 40);
    put32(expected, 33);
    put32(expected, 2);
    put16(expected, 1);
    put16(expected, 1);
    put32(expected, 0);   // compression
    put32(expected, 16);  // image size
    put32(expected, 2835);
    put32(expected, 3780);
    put32(expected, 2);  // colours used
    put32(expected, 0);
    expected.insert(expected.end(), {1, 2, 3, 0, 4, 5, 6, 0});
    EXPECT_EQ(indexed, expected);

    const Bytes masked = bmp::WriteHeaders({.width = 3,
                                            .height = 1,
                                            .bitsPerPixel = 16,
                                            .compression = bmp::Compression::BitFields,
                                            .redMask = 0xF800,
                                            .greenMask = 0x07E0,
                                            .blueMask = 0x001F});
    ASSERT_EQ(masked.size(), 66u);
    EXPECT_EQ(skin::loadU32LE(masked.data() + 2), 66u + 8);
    EXPECT_EQ(skin::loadU32LE(masked.data() + 10), 66u);
    EXPECT_EQ(skin::loadU32LE(masked.data() + 30), 3u);
    EXPECT_EQ(skin::loadU32LE(masked.data() + 46), 0u);
    EXPECT_EQ(Bytes(masked.begin() + 54, masked.end()), Bytes({0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0}));
}

// What the writer states, the decoder reads back.
TEST(WriteHeadersTest, DecoderReadsBackWhatWasWritten) {
    const unsigned char table[16] = {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0, 1, 2, 3, 0};
    const bmp::HeaderSpec specs[] = {
        {.width = 5, .height = 3, .bitsPerPixel = 24},
        {.width = 7, .height = 2, .bitsPerPixel = 2, .colours = table, .colourCount = 4},
        {.width = 2,
         .height = 9,
         .bitsPerPixel = 32,
         .compression = bmp::Compression::BitFields,
         .redMask = 0xFF,
         .greenMask = 0xFF00,
         .blueMask = 0xFF0000,
         .xPelsPerMeter = 1,
         .yPelsPerMeter = 2},
    };
    for (const bmp::HeaderSpec& spec : specs) {
        Bytes file = bmp::WriteHeaders(spec);
        file.resize(static_cast<size_t>(*bmp::FileLength(spec)), 0);
        const std::optional<bmp::DecoderReading> r =
            bmp::ReadForDecoder(bmp::ReadHeaderFields(file.data(), file.size()));
        ASSERT_TRUE(r) << spec.bitsPerPixel;
        EXPECT_EQ(r->width, spec.width);
        EXPECT_EQ(r->height, spec.height);
        EXPECT_EQ(r->bitsPerPixel, spec.bitsPerPixel);
        EXPECT_EQ(r->compression, spec.compression);
        EXPECT_EQ(r->colourCount, spec.colourCount);
        EXPECT_EQ(r->pixelOffset, bmp::HeadersLength(spec));
        EXPECT_EQ(r->imageSize, *bmp::ImageLength(spec));
        EXPECT_EQ(r->encodedSize, file.size());
        EXPECT_EQ(r->xPelsPerMeter, spec.xPelsPerMeter);
        if (spec.compression == bmp::Compression::BitFields) {
            EXPECT_EQ(r->redMask, spec.redMask);
            EXPECT_EQ(r->greenMask, spec.greenMask);
            EXPECT_EQ(r->blueMask, spec.blueMask);
        }
    }
}

}  // namespace
