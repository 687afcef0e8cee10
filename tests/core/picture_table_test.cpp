/*
 * Checks the text and numbers derived for showing a skin's pictures: identifiers in hexadecimal,
 * numbered picture names, folder and save names cut from a path, and record lengths. Each check
 * compares a function's result with a literal, so no skin file is read and the tests share no
 * state and need no order. The path rules are tables of cases fed to parameterised tests, while
 * the other checks hold their values inline.
 */
#include "skin/picture_table.h"

#include <gtest/gtest.h>

using namespace skin;

namespace {

// The braces zero the whole identifier, so the bytes not set give the tail: 5 set bytes make 10
// digits and the other 11 make the 22 zeros.
TEST(FormatPictureIdTest, TwoUpperCaseDigitsPerByteInStoredOrder) {
    PictureId id{};
    id[0] = 0x00;
    id[1] = 0x01;
    id[2] = 0x0F;
    id[3] = 0x10;
    id[4] = 0xFF;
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

TEST_P(SkinStemTest, FolderNamedAfterTheSkin) { EXPECT_EQ(SkinStem(GetParam().path), GetParam().stem); }

// A stem drops the last 4 characters when they begin with a dot, whatever the letters after it;
// otherwise the whole path stays and "_images" is added, so the folder differs from the file.
INSTANTIATE_TEST_SUITE_P(Paths, SkinStemTest,
                         ::testing::Values(StemCase{.path = "/a/b.gcf", .stem = "/a/b"},
                                           StemCase{.path = "/skins/night.gcf", .stem = "/skins/night"},
                                           StemCase{.path = "/skins/night.GCF", .stem = "/skins/night"},
                                           // The last 4 characters do not begin with ".".
                                           StemCase{.path = "/skins/x.gc", .stem = "/skins/x.gc_images"},
                                           // The name is too short: it would become the folder itself.
                                           StemCase{.path = "/skins/.gcf", .stem = "/skins/.gcf_images"},
                                           StemCase{.path = "night", .stem = "night_images"},
                                           StemCase{.path = "/skins/ночь.бмп",
                                                    .stem = "/skins/ночь"},  // characters, not bytes
                                           StemCase{.path = "rel/a b.gcf", .stem = "rel/a b"}));

struct SuggestionCase {
    const char* opened;
    const char* suggested;
    friend void PrintTo(const SuggestionCase& c, std::ostream* out) { *out << '"' << c.opened << '"'; }
};

class SuggestedSaveNameTest : public ::testing::TestWithParam<SuggestionCase> {};

TEST_P(SuggestedSaveNameTest, CutsAFourCharacterExtensionOrKeepsTheWholeName) {
    EXPECT_EQ(SuggestedSaveName(GetParam().opened), GetParam().suggested);
}

// Unlike the stem, a name with nothing to cut still ends in "_new.gcf". Only the end of the path
// counts: the dot in the folder "/v1.gcf" cuts nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, SuggestedSaveNameTest,
    ::testing::Values(
        SuggestionCase{"/s/night.gcf", "/s/night_new.gcf"}, SuggestionCase{"/s/NIGHT.GCF", "/s/NIGHT_new.gcf"},
        SuggestionCase{"/s/night.bin", "/s/night_new.gcf"}, SuggestionCase{"/s/night.skin", "/s/night.skin_new.gcf"},
        SuggestionCase{"/s/night.gc", "/s/night.gc_new.gcf"}, SuggestionCase{"/s/night", "/s/night_new.gcf"},
        SuggestionCase{"/s/n.gcf", "/s/n_new.gcf"}, SuggestionCase{"/s/.gcf", "/s/.gcf_new.gcf"},
        SuggestionCase{"/v1.gcf/night", "/v1.gcf/night_new.gcf"},
        SuggestionCase{"/s/\u043d\u043e\u0447\u044c.gcf", "/s/\u043d\u043e\u0447\u044c_new.gcf"},
        // ".äbc" is 4 characters (5 bytes): an extension.
        SuggestionCase{"/s/night.\u00e4bc", "/s/night_new.gcf"}));

// The lengths are unsigned, so a plain 3 - 4 would wrap to UINT32_MAX; lengths below 4 must give
// 0.
TEST(DisplayedLengthTest, RecordLengthLessItsDimensionFieldsAndNeverBelowZero) {
    const struct {
        uint32_t recordLength;
        uint32_t shown;
    } cases[] = {{958 + 4, 958},
                 {4, 0},
                 {UINT32_MAX, UINT32_MAX - 4},
                 // Only the last entry of a failed load has these: no BMP bytes.
                 {3, 0},
                 {0, 0}};
    for (const auto& c : cases) {
        PictureEntry entry;
        entry.recordLength = c.recordLength;
        EXPECT_EQ(DisplayedLength(entry), c.shown) << c.recordLength;
    }
}

}  // namespace
