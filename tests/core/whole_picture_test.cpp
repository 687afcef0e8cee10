// A picture file the user gives becomes a picture only when it is whole: BMP
// suite files cut at several points, given to ReplacePicture (Upload, drops
// and gcftool's --replace) and to the folder import. Pictures stored in a
// skin keep the load's own rules.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/bitmap.h"
#include "skin/bitmap_refusal.h"
#include "skin/failure.h"
#include "skin/import_plan.h"
#include "skin/replace_picture.h"
#include "skin/skin_loader.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

enum class Outcome {
    Whole,     // becomes the picture
    CutShort,  // the read error, "<file>: the file is cut short (<missing>)"
    Invalid,   // cut inside the headers or colour table: the decoder refuses it as before
};

constexpr const char* kRleMissing = "its RLE data ends before the end of the bitmap";

struct CutCase {
    const char* file;  // in the BMP suite
    long keep;         // bytes kept: from the start, or (0 and below) the size less that many
    Outcome outcome;
    std::string missing{};  // CutShort: what the reason says is missing
    friend void PrintTo(const CutCase& c, std::ostream* out) { *out << c.file << " keeping " << c.keep; }
};

class CutSuiteFile : public ::testing::TestWithParam<CutCase> {
protected:
    void SetUp() override {
        testsupport::SkinBuilder builder;
        builder.addPicture({.width = 5, .height = 3, .bitsPerPixel = 24, .seed = 1});
        ASSERT_EQ(skin::LoadSkin(doc, builder.build().writeTo(dir.file("night.gcf"))), skin::LoadResult::Loaded);
        fs::create_directory(dir.path() / "night");
    }
    // The case's file, cut, written as name in folder.
    std::string writeCut(const fs::path& folder, const std::string& name) const {
        const CutCase& c = GetParam();
        Bytes bytes = testsupport::readFile(std::string(ZORM_BMPSUITE_DIR) + "/" + c.file);
        const long keep = c.keep > 0 ? c.keep : static_cast<long>(bytes.size()) + c.keep;
        bytes.resize(static_cast<size_t>(keep));
        const std::string path = (folder / name).string();
        testsupport::writeFile(path, bytes);
        return path;
    }

    testsupport::TempDir dir;
    skin::SkinDocument doc;
};

TEST_P(CutSuiteFile, BecomesAPictureOnlyWhenWhole) {
    const CutCase& c = GetParam();
    const std::string path = writeCut(dir.path(), "cut.bmp");
    const skin::PictureEntry before = doc.entry(0);

    if (c.outcome == Outcome::Whole) {
        EXPECT_EQ(testsupport::failureKindOf([&] { skin::ReplacePicture(doc, 0, path); }), std::nullopt);
        EXPECT_TRUE(doc.entry(0).replaced);
        EXPECT_EQ(doc.entry(0).recordLength, fs::file_size(path) + 4);
        return;
    }
    const auto failure = testsupport::captureFailure([&] { skin::ReplacePicture(doc, 0, path); });
    switch (c.outcome) {
    case Outcome::Whole: break;
    case Outcome::CutShort:
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), skin::FailureKind::Read);
        // The window shows the text alone; gcftool and the import add the reason.
        EXPECT_EQ(std::string(failure->what()), "Stream read error");
        EXPECT_EQ(failure->reason(), path + ": the file is cut short (" + c.missing + ")");
        break;
    case Outcome::Invalid:
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), skin::FailureKind::InvalidImage) << skin::WithReason(*failure);
        break;
    }
    EXPECT_FALSE(doc.entry(0).replaced);
    EXPECT_EQ(doc.entry(0).recordLength, before.recordLength);
    EXPECT_EQ(doc.entry(0).picture.toRgb32(), before.picture.toRgb32());
    EXPECT_EQ(doc.unsavedReplacements(), 0u);
}

TEST_P(CutSuiteFile, TheImportPlanRefusesItNamingTheFile) {
    const CutCase& c = GetParam();
    const std::string path = writeCut(dir.path() / "night", "Img-1.bmp");
    const skin::ImportPlan plan = skin::PlanImport(doc, (dir.path() / "night").string());
    ASSERT_EQ(plan.rows.size(), 1u);
    const skin::ImportRow& row = plan.rows[0];
    switch (c.outcome) {
    case Outcome::Whole: EXPECT_EQ(row.action, skin::ImportAction::Replace) << row.reason; break;
    case Outcome::CutShort:
        EXPECT_EQ(row.action, skin::ImportAction::Refused);
        EXPECT_EQ(row.reason, "Stream read error: " + path + ": the file is cut short (" + c.missing + ")");
        EXPECT_TRUE(row.bmp.empty());
        break;
    case Outcome::Invalid:
        EXPECT_EQ(row.action, skin::ImportAction::Refused);
        // The import plan shows the kind of refusal after the window's text.
        EXPECT_EQ(row.reason,
                  "Bitmap image is not valid: " + std::string(skin::RefusalText(skin::BmpRefusal::CutShort)));
        break;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Suite, CutSuiteFile, ::testing::Values(
    // 24 bits, 127 x 64: 54 bytes of headers, 64 rows of 384 bytes.
    CutCase{"g/rgb24.bmp", 0, Outcome::Whole},
    CutCase{"g/rgb24.bmp", 30, Outcome::Invalid},
    CutCase{"g/rgb24.bmp", 54, Outcome::CutShort, "0 of 24576 bytes of pixel rows"},
    CutCase{"g/rgb24.bmp", 100, Outcome::CutShort, "46 of 24576 bytes of pixel rows"},
    CutCase{"g/rgb24.bmp", -1, Outcome::CutShort, "24575 of 24576 bytes of pixel rows"},
    // 8 bits with a colour table; rows top-down; a 12-byte core header.
    CutCase{"g/pal8.bmp", 600, Outcome::Invalid},
    CutCase{"g/pal8.bmp", 5000, Outcome::CutShort, "3938 of 8192 bytes of pixel rows"},
    CutCase{"g/pal8topdown.bmp", -128, Outcome::CutShort, "8064 of 8192 bytes of pixel rows"},
    CutCase{"g/pal8os2.bmp", 0, Outcome::Whole},
    CutCase{"g/pal8os2.bmp", -1, Outcome::CutShort, "8191 of 8192 bytes of pixel rows"},
    // 16 bits with masks after the info header.
    CutCase{"g/rgb16-565.bmp", 60, Outcome::Invalid},
    CutCase{"g/rgb16-565.bmp", 8000, Outcome::CutShort, "7934 of 16384 bytes of pixel rows"},
    // RLE: whole up to its end-of-bitmap, wherever that comes.
    CutCase{"g/pal8rle.bmp", 0, Outcome::Whole},
    CutCase{"g/pal8rle.bmp", 1062, Outcome::CutShort, kRleMissing},
    CutCase{"g/pal8rle.bmp", 4000, Outcome::CutShort, kRleMissing},
    CutCase{"g/pal8rle.bmp", -2, Outcome::CutShort, kRleMissing},
    CutCase{"g/pal4rle.bmp", -1, Outcome::CutShort, kRleMissing},
    CutCase{"q/pal8rlecut.bmp", 0, Outcome::Whole},  // ends its bitmap before the last rows
    // Short as the suite ships it.
    CutCase{"b/shortfile.bmp", 0, Outcome::CutShort, "211 of 1024 bytes of pixel rows"}));
// clang-format on

// RLE data that passes every row by its ends of line needs no end-of-bitmap;
// data that stops before both is cut short.
TEST(WholeRleTest, EveryRowPassedOrTheEndOfBitmapMakesItWhole) {
    testsupport::TempDir dir;
    struct {
        Bytes data;
        bool whole;
    } cases[] = {
        {{2, 1, 0, 0, 2, 1, 0, 0}, true},  // two rows, each ended
        {{2, 1, 0, 0, 2, 1, 0, 1}, true},  // the second row ended by the end of bitmap
        {{2, 1, 0, 0, 2, 1}, false},       // the second row never ended
        {{0, 2, 0, 5}, true},              // a move past the top
        {{0, 2, 0}, false},                // a move without its offsets
        {{0, 3, 1, 2}, false},             // a literal run of 3 with 2 bytes
        {{}, false},
    };
    for (const auto& c : cases) {
        Bytes file = testsupport::makeBmp({.width = 2, .height = 2, .bitsPerPixel = 8, .compression = 1});
        file.resize(file.size() - 8);  // the 8 bytes makeBmp puts where rows go
        file.insert(file.end(), c.data.begin(), c.data.end());
        testsupport::writeFile(dir.file("rle.bmp"), file);
        const auto kind = testsupport::failureKindOf([&] { skin::ReadWholePictureFile(dir.file("rle.bmp")); });
        EXPECT_EQ(kind, c.whole ? std::nullopt : std::optional(skin::FailureKind::Read))
            << testing::PrintToString(c.data);
    }
}

// The same cut-short RLE bytes that a file may not give are loaded from a
// skin as ever: the load keeps its own rules for what a skin stores.
TEST(WholeRleTest, AStoredPictureKeepsTheLoadsRules) {
    testsupport::TempDir dir;
    // 4 x 2 pixels at 8 bits, with 8 bytes of data (as many as the rows
    // would take) that never reach an end-of-bitmap.
    const Bytes bmp = testsupport::makeBmp({.width = 4, .height = 2, .bitsPerPixel = 8, .compression = 1});
    testsupport::SkinBuilder builder;
    builder.addEntry(builder.addRecord({.bmp = bmp, .width = 4, .height = 2}));
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, builder.build().writeTo(dir.file("night.gcf"))), skin::LoadResult::Loaded);
    EXPECT_TRUE(doc.entry(0).picture.isCompressed());

    testsupport::writeFile(dir.file("rle.bmp"), bmp);
    const auto failure = testsupport::captureFailure([&] { skin::ReplacePicture(doc, 0, dir.file("rle.bmp")); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason(), dir.file("rle.bmp") + ": the file is cut short (" + kRleMissing + ")");
}

}  // namespace
