// File and folder names beyond ASCII, with spaces: every command reaches the
// file the user named, and what it creates carries the name it was given.
// Paths are UTF-8 strings; on Windows they must not pass through the local
// code page, which cannot hold these letters.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/bitmap.h"
#include "skin/byte_stream.h"
#include "skin/extractor.h"
#include "skin/import_plan.h"
#include "skin/replace_picture.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "skin/utf8_path.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using testsupport::BmpSpec;

// The same names as char8_t literals: a path made from them holds the right
// letters on every system, whatever the code page.
const std::string kFolder = "Nacht \xc3\xa4 \xd0\x96";  // "Nacht ä Ж"
const std::u8string kFolderU8 = u8"Nacht \u00e4 \u0416";
const std::string kSkin = "Skin \xc3\xbc \xe5\xa4\x9c.gcf";  // "Skin ü 夜.gcf"
const std::u8string kSkinU8 = u8"Skin \u00fc \u591c.gcf";
const std::string kStem = "Skin \xc3\xbc \xe5\xa4\x9c";

TEST(UnicodePathTest, LoadReplaceSaveExtractAndImportReachTheNamedFiles) {
    testsupport::TempDir dir;
    fs::create_directory(dir.path() / kFolderU8);
    const std::string folder = dir.file(kFolder);
    testsupport::SkinBuilder builder;
    builder.addPicture(BmpSpec{.width = 3, .height = 2, .bitsPerPixel = 24, .seed = 1})
        .addPicture(BmpSpec{.width = 5, .height = 4, .bitsPerPixel = 8, .seed = 2});
    const std::string source = builder.build().writeTo(folder + "/" + kSkin);
    ASSERT_TRUE(fs::exists(dir.path() / kFolderU8 / kSkinU8));

    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, source), skin::LoadResult::Loaded);
    EXPECT_EQ(skin::SkinStem(source), folder + "/" + kStem);

    const std::vector<unsigned char> upload = testsupport::makeBmp(BmpSpec{.width = 7, .height = 6, .seed = 9});
    const std::string uploadPath = folder + "/\xc3\xa9t\xc3\xa9 1.bmp";  // "été 1.bmp"
    testsupport::writeFile(uploadPath, upload);
    skin::ReplacePicture(doc, 0, uploadPath);

    const std::string saved = folder + "/neu \xc3\xb6.gcf";  // "neu ö.gcf"
    skin::WriteSkin(doc, source, saved);
    ASSERT_TRUE(fs::exists(dir.path() / kFolderU8 / u8"neu \u00f6.gcf"));
    skin::SkinDocument reloaded;
    ASSERT_EQ(skin::LoadSkin(reloaded, saved), skin::LoadResult::Loaded);
    EXPECT_EQ(reloaded.entries()[0].picture.width(), 7);

    {
        skin::FileStream file(saved, skin::FileStream::Mode::Read);
        skin::ExtractAllPictures(reloaded, file, skin::SkinStem(saved));
    }
    const fs::path extracted = dir.path() / kFolderU8 / u8"neu \u00f6";
    EXPECT_EQ(testsupport::listing(extracted), (std::vector<std::string>{"Img-1.bmp", "Img-2.bmp"}));
    EXPECT_EQ(testsupport::readFile(skin::Utf8FromPath(extracted / "Img-1.bmp")), upload);

    // The folder of an edit, listed and read back by name.
    skin::SkinDocument original;
    ASSERT_EQ(skin::LoadSkin(original, source), skin::LoadResult::Loaded);
    const skin::ImportPlan plan = skin::PlanImport(original, skin::Utf8FromPath(extracted));
    ASSERT_EQ(plan.rows.size(), 2u);
    EXPECT_EQ(plan.rows[0].file, skin::Utf8FromPath(extracted / "Img-1.bmp"));
    EXPECT_EQ(plan.rows[0].action, skin::ImportAction::Replace);
}

TEST(UnicodePathTest, MessagesNameTheFileAsTheUserWroteIt) {
    testsupport::TempDir dir;
    const std::string missing = dir.file(kFolder) + "/" + kSkin;
    const auto failure = testsupport::captureFailure([&] { skin::FileStream(missing, skin::FileStream::Mode::Read); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->what(), "Cannot open file " + missing);
}

}  // namespace
