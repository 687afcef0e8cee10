/*
 * Checks NormaliseStoredPicture, which works on a BMP in place: it cuts the buffer after the last
 * row that the headers describe and rewrites the two size fields. The tests build a BMP with
 * makeBmp, often alter single header fields by byte offset, and compare the outcome with the
 * stored bytes or with sizes worked out by hand. Images without usable headers and run-length data
 * must come through unchanged, and rows that run short must raise the read error.
 */
#include "skin/normalise.h"

#include <gtest/gtest.h>

#include "skin/byte_stream.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"

using namespace skin;
using namespace testsupport;

namespace {

using Bytes = std::vector<unsigned char>;

uint32_t fileSizeField(const Bytes& b) { return loadU32LE(b.data() + 2); }
uint32_t pixelOffsetField(const Bytes& b) { return loadU32LE(b.data() + 10); }
// Reads bytes 34 to 37, so the buffer must hold at least 38 bytes.
uint32_t imageSizeField(const Bytes& b) { return loadU32LE(b.data() + 34); }

// ---- row strides ----

struct StrideCase {
    uint16_t bitsPerPixel;
    int32_t width;
    // Bytes per row, rounded up to a multiple of 4 as BMP rows are.
    uint32_t stride;
};

class StrideTest : public ::testing::TestWithParam<StrideCase> {};

TEST_P(StrideTest, KeepsHeadersAndExactlyTheDescribedRows) {
    const StrideCase& c = GetParam();
    const Bytes stored = makeBmp({.width = c.width, .height = 3, .bitsPerPixel = c.bitsPerPixel, .extraBytes = 7});
    Bytes buffer = stored;
    NormaliseStoredPicture(buffer);

    const uint32_t expected = pixelOffsetField(stored) + 3 * c.stride;
    ASSERT_EQ(buffer.size(), expected);
    // The comparison starts after the 14-byte file header, whose size field is rewritten. It
    // covers the info header, any colour table and the rows.
    EXPECT_TRUE(std::equal(buffer.begin() + 14, buffer.end(), stored.begin() + 14));
    EXPECT_EQ(fileSizeField(buffer), expected);
    EXPECT_EQ(imageSizeField(buffer), 3 * c.stride);
}

// Bits are rounded up to whole 4-byte units: 33 pixels of 1 bit need 5 bytes and take 8, and a
// single 4-bit pixel still takes 4.
INSTANTIATE_TEST_SUITE_P(
    Strides, StrideTest,
    ::testing::Values(StrideCase{.bitsPerPixel = 24, .width = 3, .stride = 12},   // 9 bytes rounded up
                      StrideCase{.bitsPerPixel = 16, .width = 10, .stride = 20},  // no rounding
                      StrideCase{.bitsPerPixel = 1, .width = 33, .stride = 8},
                      StrideCase{.bitsPerPixel = 4, .width = 1, .stride = 4},
                      StrideCase{.bitsPerPixel = 8, .width = 4, .stride = 4},
                      StrideCase{.bitsPerPixel = 32, .width = 5, .stride = 20}));

TEST(NormaliseStoredPictureTest, CutsTrailingBytesAndRewritesBothSizes) {
    // 8 bits, 4 x 2: 1078 bytes of headers and colour table, 8 bytes of rows, 5 more.
    Bytes buffer = makeBmp({.width = 4, .height = 2, .bitsPerPixel = 8, .extraBytes = 5});
    ASSERT_EQ(buffer.size(), 1091u);
    NormaliseStoredPicture(buffer);
    EXPECT_EQ(buffer.size(), 1086u);
    EXPECT_EQ(fileSizeField(buffer), 1086u);
    EXPECT_EQ(imageSizeField(buffer), 8u);
}

TEST(NormaliseStoredPictureTest, FillsZeroSizeFields) {
    Bytes buffer = makeBmp({.width = 3, .height = 2, .zeroSizeFields = true});
    NormaliseStoredPicture(buffer);
    // Three pixels fill a row of 12 bytes, and two rows make 24, after 54 bytes of headers.
    EXPECT_EQ(fileSizeField(buffer), 54u + 24u);
    EXPECT_EQ(imageSizeField(buffer), 24u);
}

TEST(NormaliseStoredPictureTest, ZeroStrideKeepsOnlyTheHeaders) {
    for (const BmpSpec spec : {BmpSpec{.width = 0, .height = 5}, BmpSpec{.width = 4, .height = 0}}) {
        Bytes buffer = makeBmp(spec);
        // Without these 9 bytes there would be nothing to cut, and the size check would prove
        // little.
        buffer.insert(buffer.end(), 9, 0xEE);
        NormaliseStoredPicture(buffer);
        EXPECT_EQ(buffer.size(), 54u);
        EXPECT_EQ(fileSizeField(buffer), 54u);
        EXPECT_EQ(imageSizeField(buffer), 0u);
    }
    // 0 bits per pixel: rows of 0 bytes whatever the width.
    Bytes buffer = makeBmp({.width = 4, .height = 2, .bitsPerPixel = 24});
    // Byte 28 is the low byte of the bits-per-pixel field; 24 fits in it, so clearing it makes the
    // whole field 0.
    buffer[28] = 0;
    NormaliseStoredPicture(buffer);
    EXPECT_EQ(buffer.size(), 54u);
}

TEST(NormaliseStoredPictureTest, PixelDataBeforeTheImageSizeFieldIsNotOverwritten) {
    // Pixel data at 36: the image-size field (34..37) would straddle the rows.
    Bytes stored = makeBmp({.width = 1, .height = 1, .bitsPerPixel = 24});
    storeU32LE(stored.data() + 10, 36);
    Bytes buffer = stored;
    NormaliseStoredPicture(buffer);
    ASSERT_EQ(buffer.size(), 40u);  // 36 + one row of 4 bytes
    EXPECT_EQ(fileSizeField(buffer), 40u);
    // Starts just past the file-size field (2 to 5), the only bytes allowed to change, and so
    // takes in 34 to 37, where the image size would have gone.
    EXPECT_TRUE(std::equal(buffer.begin() + 6, buffer.end(), stored.begin() + 6));
}

// ---- passed on unchanged ----

TEST(NormaliseStoredPictureTest, LeavesHeaderlessOrOddImagesUnchanged) {
    Bytes withOffset14 = makeBmp({.extraBytes = 3});
    storeU32LE(withOffset14.data() + 10, 14);
    Bytes withOffset0 = makeBmp({.extraBytes = 3});
    storeU32LE(withOffset0.data() + 10, 0);
    // An offset of 14 leaves no room for an info header, and 13 bytes are one too few for the file
    // header. The 3 extra bytes in the first two would be lost if these were cut like ordinary
    // images.
    const std::vector<Bytes> cases = {withOffset14, withOffset0, Bytes{}, Bytes(13, 0xFF)};
    for (const Bytes& stored : cases) {
        Bytes buffer = stored;
        NormaliseStoredPicture(buffer);
        EXPECT_EQ(buffer, stored);
    }
}

// Run-length data has no row length: it passes whole, however long, and its
// size fields stay as stored (tests/core/rle_stored_test.cpp loads such
// pictures). A core header has no compression field: its bytes there are
// the colour table's, and it is cut like any other.
TEST(NormaliseStoredPictureTest, RunLengthDataPassesWhole) {
    for (const uint32_t compression : {1u, 2u}) {
        // Data that lacks 20 bytes must pass as well: unlike plain rows, it raises no read error
        // here.
        for (const size_t missing : {size_t{0}, size_t{20}}) {
            const uint16_t bits = compression == 1 ? 8 : 4;
            Bytes stored = makeBmp({.width = 8,
                                    .height = 8,
                                    .bitsPerPixel = bits,
                                    .compression = compression,
                                    .extraBytes = missing == 0 ? 7u : 0u,
                                    .missingBytes = missing});
            Bytes buffer = stored;
            EXPECT_FALSE(NormaliseStoredPicture(buffer));
            EXPECT_EQ(buffer, stored) << compression << " " << missing;
        }
    }
    Bytes coreHeader = makeBmp({.width = 4, .height = 2, .bitsPerPixel = 8, .extraBytes = 5});
    // A header size of 12 marks the core header. The 1 written at byte 30 would mean run-length
    // data in a longer header, but here it must not prevent the cut of the 5 extra bytes.
    storeU32LE(coreHeader.data() + 14, 12);
    storeU32LE(coreHeader.data() + 30, 1);
    NormaliseStoredPicture(coreHeader);
    EXPECT_EQ(coreHeader.size(), 14 + 40 + 4 * 256 + 8u);
}

// ---- rows that run short ----

struct ShortCase {
    const char* name;
    Bytes buffer;
};

class ShortImageTest : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortImageTest, FailsWithReadError) {
    Bytes buffer = GetParam().buffer;
    const auto failure = captureFailure([&] { NormaliseStoredPicture(buffer); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), FailureKind::Read);
}

// Takes the buffer by value and returns it, so calls can be nested to change several fields. The
// four bytes from at must lie inside the buffer.
Bytes withField(Bytes b, size_t at, uint32_t value) {
    storeU32LE(b.data() + at, value);
    return b;
}

// The overflow case shows why the size needs more than 32 bits: a width of 0xFFFFFFFF at 4 bytes
// per pixel wraps to a stride of -4, and times a height of -1 that gives 4, which would seem to
// fit. The last case ends inside the width field, at 20 bytes, so its later fields cannot be read
// at all.
INSTANTIATE_TEST_SUITE_P(
    Images, ShortImageTest,
    ::testing::Values(
        ShortCase{.name = "OneRowByteMissing", .buffer = makeBmp({.width = 3, .height = 2, .missingBytes = 1})},
        ShortCase{.name = "ShorterThanPixelOffset", .buffer = withField(makeBmp({}), 10, 500)},
        ShortCase{.name = "TopDownRows", .buffer = makeBmp({.width = 2, .height = -2})},
        ShortCase{.name = "NegativeWidth", .buffer = withField(makeBmp({.width = 2, .height = 1}), 18, 0xFFFFFFFEu)},
        ShortCase{.name = "StrideTimesHeightOverflows",
                  .buffer = withField(withField(makeBmp({.bitsPerPixel = 32}), 18, 0xFFFFFFFFu), 22, 0xFFFFFFFFu)},
        ShortCase{.name = "FieldsBeyondTheBuffer",
                  .buffer = Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
