// Run-length encoded pictures stored in a skin pass whole: their data is as
// long as its runs, shorter or longer than the rows it expands to. Each
// loads from all its bytes, shows every pixel, verifies clean and is written
// back by every save exactly as stored.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/byte_stream.h"
#include "skin/normalise.h"
#include "skin/record_scan.h"
#include "skin/skin_copy.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "skin/verify.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;
using testsupport::makeRleBmp;
using testsupport::rleColour;

struct RleCase {
    const char* name;
    int32_t width;
    int32_t height;
    uint16_t bitsPerPixel;
    Bytes data;
    std::vector<unsigned> indexes;  // the decoded pixels, rows top to bottom
};

void PrintTo(const RleCase& c, std::ostream* os) { *os << c.name; }

uint64_t rawRowBytes(const RleCase& c) {
    return testsupport::bmpStride(static_cast<uint32_t>(c.width), c.bitsPerPixel) * static_cast<uint64_t>(c.height);
}

// clang-format off
const RleCase kCases[] = {
    // 16 bytes of runs for 32 bytes of rows: cut to its rows, it failed the load.
    {"rle8_shorter_than_rows", 8, 4, 8,
     {8, 1, 0, 0, 8, 2, 0, 0, 8, 3, 0, 0, 8, 4, 0, 1},
     {4, 4, 4, 4, 4, 4, 4, 4,  3, 3, 3, 3, 3, 3, 3, 3,  2, 2, 2, 2, 2, 2, 2, 2,  1, 1, 1, 1, 1, 1, 1, 1}},
    // 14 bytes of runs, a literal among them, for 8 bytes of rows: cut, it lost its last row.
    {"rle8_longer_than_rows", 4, 2, 8,
     {4, 1, 0, 0, 0, 3, 2, 3, 2, 0, 1, 5, 0, 1},
     {2, 3, 2, 5,  1, 1, 1, 1}},
    {"rle4_shorter_than_rows", 16, 2, 4,
     {16, 0x12, 0, 0, 16, 0x34, 0, 1},
     {3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4,  1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}},
    {"rle4_longer_than_rows", 6, 2, 4,
     {6, 0x12, 0, 0, 0, 4, 0x34, 0x56, 2, 0x77, 0, 1},
     {3, 4, 5, 6, 7, 7,  1, 2, 1, 2, 1, 2}},
};
// clang-format on

class StoredRleTest : public ::testing::TestWithParam<RleCase> {
protected:
    Bytes bmp() const {
        const RleCase& c = GetParam();
        return makeRleBmp(c.width, c.height, c.bitsPerPixel, c.data);
    }
    // A skin of three pictures, the RLE one between two plain ones stored
    // as a save encodes them, so that a save changes no byte of theirs.
    testsupport::BuiltSkin skin() const {
        testsupport::SkinBuilder b;
        b.addBmp(encoded(testsupport::makeBmp({.width = 3, .height = 2, .bitsPerPixel = 24})));
        b.addBmp(bmp());
        b.addBmp(encoded(testsupport::makeBmp({.width = 5, .height = 1, .bitsPerPixel = 8, .seed = 4})));
        return b.build();
    }
    static Bytes encoded(const Bytes& plain) {
        skin::MemoryStream out;
        skin::Bitmap::decode(plain).encode(out);
        return out.take();
    }
    testsupport::TempDir dir_;
};

TEST_P(StoredRleTest, TheFixtureDiffersFromItsRowsInLength) {
    const RleCase& c = GetParam();
    EXPECT_NE(c.data.size(), rawRowBytes(c));
}

TEST_P(StoredRleTest, NormalisationPassesItWhole) {
    const Bytes stored = bmp();
    Bytes buffer = stored;
    EXPECT_FALSE(skin::NormaliseStoredPicture(buffer));
    EXPECT_EQ(buffer, stored);
    EXPECT_EQ(skin::PlanNormalisation(stored).outcome, skin::NormalisePlan::Outcome::Whole);
}

TEST_P(StoredRleTest, LoadsWithEveryPixel) {
    const RleCase& c = GetParam();
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, skin().writeTo(dir_.file("night.gcf"))), skin::LoadResult::Loaded);
    const skin::Bitmap& picture = doc.entry(1).picture;
    ASSERT_TRUE(picture.isCompressed());
    ASSERT_EQ(picture.width(), c.width);
    ASSERT_EQ(picture.height(), c.height);
    std::vector<uint32_t> expected;
    for (unsigned index : c.indexes) expected.push_back(rleColour(index));
    EXPECT_EQ(picture.toRgb32(), expected);
    EXPECT_EQ(picture.encodedSize(), bmp().size());
}

// Save as, with nothing changed, and the save straight from the file, each
// give the skin back byte for byte: the RLE record as it was stored.
TEST_P(StoredRleTest, SavedUnchangedByteForByte) {
    const testsupport::BuiltSkin built = skin();
    const std::string source = built.writeTo(dir_.file("night.gcf"));
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, source), skin::LoadResult::Loaded);
    skin::WriteSkin(doc, source, dir_.file("written.gcf"));
    EXPECT_EQ(testsupport::readFile(dir_.file("written.gcf")), built.bytes);

    const skin::CopyResult copied = skin::CopySkin(source, dir_.file("copied.gcf"));
    ASSERT_EQ(copied.result, skin::LoadResult::Loaded);
    EXPECT_EQ(testsupport::readFile(dir_.file("copied.gcf")), built.bytes);
}

TEST_P(StoredRleTest, VerifiesCleanAndScans) {
    const testsupport::BuiltSkin built = skin();
    skin::MemoryStream stream(built.bytes);
    EXPECT_TRUE(skin::VerifySkin(stream).empty());

    skin::SkinScan scan;
    Bytes visited;
    const std::string path = built.writeTo(dir_.file("night.gcf"));
    ASSERT_EQ(skin::ScanSkin(scan, path, skin::silentObserver(),
                             [&](const skin::ScannedRecord& r) {
                                 if (r.index == 1) visited.assign(r.bmp, r.bmp + r.bmpLength);
                             }),
              skin::LoadResult::Loaded);
    EXPECT_EQ(scan.complete, 3u);
    EXPECT_EQ(visited, bmp());
}

INSTANTIATE_TEST_SUITE_P(Pictures, StoredRleTest, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Runs that stop before the end of the bitmap still load, as the decoder
// takes them, and are saved as stored; verify names the fault, which is the
// picture's own and no load failure.
TEST(StoredRleTest, RunsEndingEarlyLoadAndAreReported) {
    testsupport::TempDir dir;
    testsupport::SkinBuilder b;
    b.addBmp(makeRleBmp(4, 3, 8, {4, 1, 0, 0}));  // one row of three, no end-of-bitmap
    const testsupport::BuiltSkin built = b.build();
    const std::string source = built.writeTo(dir.file("night.gcf"));
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, source), skin::LoadResult::Loaded);
    skin::WriteSkin(doc, source, dir.file("written.gcf"));
    EXPECT_EQ(testsupport::readFile(dir.file("written.gcf")), built.bytes);

    skin::MemoryStream stream(built.bytes);
    const std::vector<skin::Finding> findings = skin::VerifySkin(stream);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].kind, skin::FindingKind::CompressedDataShort);
    EXPECT_NE(findings[0].message.find("ends before the end of the bitmap"), std::string::npos);
}

}  // namespace
