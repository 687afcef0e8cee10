// What a small skin can make Save write. A stored picture whose rows are
// missing would be written back with every row present, as zeros: a picture
// that says 4000 x 4000 in a few hundred bytes becomes megabytes. Pictures
// that skip normalisation (pixel data at offset 14 or less) must therefore
// hold their rows too, and a loaded skin saves to a size of the order of its
// own.

#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/normalise.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// A BMP whose pixel-data offset field says offset, with missing bytes cut
// from its rows.
Bytes bmpWithPixelOffset(uint32_t offset, size_t missing, uint32_t compression = 0) {
    Bytes b = testsupport::makeBmp(
        {.width = 40, .height = 30, .bitsPerPixel = 8, .compression = compression, .missingBytes = missing});
    skin::storeU32LE(b.data() + 10, offset);
    return b;
}

struct StoredCase {
    const char* name;
    uint32_t pixelOffset;
    size_t missing;
    bool loads;
};

class StoredRowsTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredRowsTest, PictureLoadsOnlyWithAllItsRows) {
    const StoredCase& c = GetParam();
    const Bytes bmp = bmpWithPixelOffset(c.pixelOffset, c.missing);
    if (c.loads) {
        const skin::Bitmap picture = skin::DecodeStoredPicture(bmp);
        EXPECT_EQ(picture.width(), 40);
    } else {
        const auto failure = testsupport::captureFailure([&] { skin::DecodeStoredPicture(bmp); });
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), skin::FailureKind::Read);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, StoredRowsTest,
    ::testing::Values(StoredCase{.name = "Offset0Whole", .pixelOffset = 0, .missing = 0, .loads = true},
                      StoredCase{.name = "Offset0OneByteShort", .pixelOffset = 0, .missing = 1, .loads = false},
                      StoredCase{.name = "Offset14Whole", .pixelOffset = 14, .missing = 0, .loads = true},
                      StoredCase{.name = "Offset14RowsMissing", .pixelOffset = 14, .missing = 1000, .loads = false},
                      // Normalised as before: the offset field is short of the
                      // colour table, so the cut keeps enough bytes, and the rows,
                      // which follow the table, end one byte short. Common
                      // encoders write such files: they stay accepted.
                      StoredCase{.name = "Offset15RowsAfterTheTable", .pixelOffset = 15, .missing = 1, .loads = true},
                      StoredCase{.name = "TrueOffsetShort", .pixelOffset = 1078, .missing = 1, .loads = false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SaveBoundTest, SkinOfAFewHundredBytesCannotAskForMegabytes) {
    // 4096 entries of a picture claiming 4000 x 4000 at 8 bits with no rows
    // at all, pixel data at offset 14: 64 GB of zeros, once saved.
    Bytes bmp = testsupport::makeBmp({.width = 1, .height = 1, .bitsPerPixel = 8, .missingBytes = 4});
    skin::storeU32LE(bmp.data() + 10, 14);
    skin::storeU32LE(bmp.data() + 18, 4000);
    skin::storeU32LE(bmp.data() + 22, 4000);
    testsupport::SkinBuilder builder;
    const size_t record = builder.addRecord({.bmp = bmp, .width = 4000, .height = 4000});
    for (uint32_t i = 0; i < 4096; ++i) builder.addEntry(record);
    testsupport::TempDir dir;
    skin::SkinDocument doc;
    const auto failure =
        testsupport::captureFailure([&] { skin::LoadSkin(doc, builder.build().writeTo(dir.file("s.gcf"))); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), skin::FailureKind::Read);
    EXPECT_EQ(doc.state(), skin::LoadState::Failed);
}

// Every hostile skin kept for the fuzzers that still loads saves to at most
// twice its size plus a header's worth per picture, unless its directory
// lists one record many times: each listed picture is written out.
TEST(SaveBoundTest, FuzzInputsThatLoadSaveWithinTwiceTheirSize) {
    testsupport::TempDir dir;
    size_t saved = 0;
    for (const char* folder : {"corpus/load_skin", "regressions/load_skin"}) {
        for (const auto& item : fs::directory_iterator(fs::path(ZORM_FUZZ_DIR) / folder)) {
            if (!item.is_regular_file() || item.path().filename() == ".keep") continue;
            SCOPED_TRACE(item.path().string());
            // Inputs refused at load leave nothing to save.
            skin::SkinDocument doc;
            const auto loadFailure = testsupport::failureKindOf([&] { skin::LoadSkin(doc, item.path().string()); });
            if (loadFailure || doc.state() != skin::LoadState::Loaded) continue;
            std::unordered_set<uint32_t> offsets;
            for (const skin::PictureEntry& e : doc.entries()) offsets.insert(e.recordOffset);
            if (offsets.size() != doc.entries().size()) continue;

            const std::string target = dir.file("saved.gcf");
            const auto saveFailure =
                testsupport::failureKindOf([&] { skin::WriteSkin(doc, item.path().string(), target); });
            if (saveFailure) {
                EXPECT_EQ(saveFailure, skin::FailureKind::NotSavable);
                continue;
            }
            const uint64_t size = fs::file_size(item.path());
            EXPECT_LE(fs::file_size(target), 2 * size + 128 * doc.entries().size());
            ++saved;
        }
    }
    EXPECT_GT(saved, 3u) << "too few inputs reached the save to show the bound";
}

TEST(SaveBoundTest, KeptRegressionThatSavedAs26MegabytesNoLongerLoads) {
    const fs::path kept = fs::path(ZORM_FUZZ_DIR) / "regressions/load_skin/pixel_offset_14_rows_missing_saves_26mb.bin";
    ASSERT_LT(fs::file_size(kept), 1000u);
    skin::SkinDocument doc;
    const auto failure = testsupport::captureFailure([&] { skin::LoadSkin(doc, kept.string()); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), skin::FailureKind::Read);
}

}  // namespace
