// A skin made from nothing (skin/skin_builder.h, which the sample maker, the
// benchmarks and the tests' builder use) is laid out exactly as WriteSkin
// lays out a skin: loaded and saved unchanged, it comes back byte for byte.

#include "skin/skin_builder.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "skin/byte_stream.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The BMP as WriteSkin encodes it (a save writes every plain picture so).
Bytes encoded(const Bytes& bmp) {
    skin::MemoryStream out;
    skin::Bitmap::decode(bmp).encode(out);
    return out.take();
}

std::vector<skin::NewPicture> pictures() {
    return {{.identifier = testsupport::testId(0),
             .width = 3,
             .height = 2,
             .bmp = encoded(testsupport::makeBmp({.width = 3, .height = 2}))},
            {.identifier = testsupport::testId(1),
             .width = 4,
             .height = 2,
             .bmp = testsupport::makeRleBmp(4, 2, 8, {4, 1, 0, 0, 4, 2, 0, 1})},
            {.identifier = testsupport::testId(2),
             .width = 9,
             .height = 5,
             .bmp = encoded(testsupport::makeBmp({.width = 9, .height = 5, .bitsPerPixel = 8, .seed = 3}))}};
}

TEST(NewSkinTest, LoadsAndSavesBackByteForByte) {
    std::vector<skin::ObjectEntry> objects(2);
    objects[1].fill(0xA5);
    const Bytes leading = {'T', 'E', 'S', 'T'};
    const Bytes built = skin::BuildSkin(pictures(), 0x00030001, objects, leading);

    testsupport::TempDir dir;
    const std::string path = dir.file("new.gcf");
    testsupport::writeFile(path, built);
    skin::SkinDocument doc;
    ASSERT_EQ(skin::LoadSkin(doc, path), skin::LoadResult::Loaded);
    EXPECT_EQ(doc.head().headerWord, 0x00030001u);
    EXPECT_EQ(doc.head().objectCount, 2u);
    ASSERT_EQ(doc.entries().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(doc.entry(i).identifier, testsupport::testId(i));
        EXPECT_EQ(doc.entry(i).width, pictures()[i].width);
    }
    EXPECT_TRUE(std::equal(leading.begin(), leading.end(), built.begin()));
    EXPECT_EQ(built[skin::kHeaderSize + skin::kObjectEntrySize], 0xA5);

    skin::WriteSkin(doc, path, dir.file("saved.gcf"));
    EXPECT_EQ(testsupport::readFile(dir.file("saved.gcf")), built);
}

TEST(NewSkinTest, EveryPictureAddedOnceAndNoMore) {
    skin::MemoryStream out;
    skin::NewSkin skin(out, 1, 0);
    EXPECT_THROW(skin.finish(), std::logic_error);
    skin.add(testsupport::testId(0), 2, 2, testsupport::makeBmp({}));
    EXPECT_THROW(skin.add(testsupport::testId(1), 2, 2, testsupport::makeBmp({})), std::logic_error);
    EXPECT_THROW(skin::BuildSkin(std::vector<skin::NewPicture>(4097), 0), std::invalid_argument);
}

}  // namespace
