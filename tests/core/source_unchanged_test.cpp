// The opened skin is only ever read: a whole session of commands over it
// leaves its bytes and its modification time as they were.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/bitmap.h"
#include "skin/byte_stream.h"
#include "skin/extractor.h"
#include "skin/replace_picture.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "skin/utf8_path.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

std::filesystem::file_time_type modificationTime(const std::string& path) {
    return std::filesystem::last_write_time(skin::PathFromUtf8(path));
}

TEST(SourceUnchangedTest, OpenReplaceSaveExtractSaveAgainLeavesTheOpenedFileAsItWas) {
    using testsupport::BmpSpec;
    testsupport::TempDir dir;
    testsupport::SkinBuilder builder;
    builder.objects(1)
        .addPicture(BmpSpec{.width = 3, .height = 2, .bitsPerPixel = 24, .seed = 1})
        .addPicture(BmpSpec{.width = 5, .height = 4, .bitsPerPixel = 8, .seed = 2});
    const std::string source = builder.build().writeTo(dir.file("night.gcf"));

    // An old time, to the microsecond: a write in this run would move it to now.
    std::filesystem::last_write_time(
        skin::PathFromUtf8(source),
        modificationTime(source) - std::chrono::hours(24 * 3650) - std::chrono::microseconds(123'457));
    const std::vector<unsigned char> bytesBefore = testsupport::readFile(source);
    const auto timeBefore = modificationTime(source);

    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, source), skin::LoadResult::Loaded);

    // Replace picture 1 by a larger BMP, as the upload command does.
    const std::vector<unsigned char> upload =
        testsupport::makeBmp(BmpSpec{.width = 7, .height = 6, .bitsPerPixel = 24, .seed = 9});
    skin::ReplacePicture(doc, 0, upload);

    skin::WriteSkin(doc, source, dir.file("night_new.gcf"));
    {
        skin::FileStream skinFile(source, skin::FileStream::Mode::Read);
        skin::ExtractAllPictures(doc, skinFile, skin::SkinStem(source));
    }
    skin::WriteSkin(doc, source, dir.file("night_new2.gcf"));

    EXPECT_EQ(testsupport::readFile(source), bytesBefore);
    EXPECT_EQ(modificationTime(source), timeBefore);
    // The commands did their work on other files.
    EXPECT_TRUE(std::filesystem::exists(dir.file("night/Img-2.bmp")));
    EXPECT_EQ(testsupport::readFile(dir.file("night_new.gcf")), testsupport::readFile(dir.file("night_new2.gcf")));
}

}  // namespace
