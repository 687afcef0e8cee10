#include "skin/picture_table.h"

#include <gtest/gtest.h>

using namespace skin;

namespace {

TEST(FormatPictureIdTest, TwoUpperCaseDigitsPerByteInStoredOrder) {
    PictureId id{};
    id[0] = 0x00; id[1] = 0x01; id[2] = 0x0F; id[3] = 0x10; id[4] = 0xFF;
    EXPECT_EQ(FormatPictureId(id), "00010F10FF" + std::string(22, '0'));
    PictureId ab;
    ab.fill(0xAB);
    EXPECT_EQ(FormatPictureId(ab), "ABABABABABABABABABABABABABABABAB");
}

TEST(DisplayNameTest, NumbersFromOneWithoutLeadingZeros) {
    EXPECT_EQ(DisplayName(0), "Img-1");
    EXPECT_EQ(DisplayName(9), "Img-10");
    EXPECT_EQ(DisplayName(4095), "Img-4096");
}

struct StemCase {
    const char* path;
    const char* stem;
};

class SkinStemTest : public ::testing::TestWithParam<StemCase> {};

TEST_P(SkinStemTest, FolderNamedAfterTheSkin) {
    EXPECT_EQ(SkinStem(GetParam().path), GetParam().stem);
}

INSTANTIATE_TEST_SUITE_P(Paths, SkinStemTest, ::testing::Values(
    StemCase{"/a/b.gcf", "/a/b"},
    StemCase{"/skins/night.gcf", "/skins/night"},
    StemCase{"/skins/night.GCF", "/skins/night"},
    StemCase{"/skins/x.gc", "/skins/x.gc_images"},      // last 4 do not begin with "."
    StemCase{"/skins/.gcf", "/skins/.gcf_images"},      // name too short: would become the folder itself
    StemCase{"night", "night_images"},
    StemCase{"/skins/ночь.бмп", "/skins/ночь"},         // characters, not bytes
    StemCase{"rel/a b.gcf", "rel/a b"}));

}  // namespace
