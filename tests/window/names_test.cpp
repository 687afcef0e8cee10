// The rules on names the commands apply to what the user typed: upper-casing
// in every script, the extension a command adds and the name Save as suggests.
// Names are UTF-8 and the rules count characters, not bytes.
#include <gtest/gtest.h>

#include <ostream>

#include "window/names.h"

namespace {

struct UpperCaseCase {
    const char* text;
    const char* upper;
    friend void PrintTo(const UpperCaseCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
};

class UpperCaseTest : public ::testing::TestWithParam<UpperCaseCase> {};

TEST_P(UpperCaseTest, UpperCasesEveryScript) { EXPECT_EQ(window::UpperCase(GetParam().text), GetParam().upper); }

INSTANTIATE_TEST_SUITE_P(
    Letters, UpperCaseTest,
    ::testing::Values(UpperCaseCase{"", ""}, UpperCaseCase{"night.gcf", "NIGHT.GCF"},
                      UpperCaseCase{"Img-7.Bmp", "IMG-7.BMP"},
                      // Digits, punctuation and separators stay.
                      UpperCaseCase{"C:\\a b/1_2~3.", "C:\\A B/1_2~3."},
                      UpperCaseCase{"\u00e4\u00f6\u00fc.gcf", "\u00c4\u00d6\u00dc.GCF"},      // äöü
                      UpperCaseCase{"\u043d\u043e\u0447\u044c", "\u041d\u041e\u0427\u042c"},  // ночь
                      UpperCaseCase{"\u03b1\u03b2\u03b3", "\u0391\u0392\u0393"},              // αβγ
                      // Already upper case, and a script without case.
                      UpperCaseCase{"\u00c4\u0416", "\u00c4\u0416"}, UpperCaseCase{"\u591c.gcf", "\u591c.GCF"}));

struct ExtensionCase {
    const char* name;
    const char* upperExtension;
    const char* result;
    friend void PrintTo(const ExtensionCase& c, std::ostream* out) {
        *out << '"' << c.name << "\" " << c.upperExtension;
    }
};

class WithExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(WithExtensionTest, AddsTheExtensionUnlessTheLastFourCharactersAreIt) {
    EXPECT_EQ(window::WithExtension(GetParam().name, GetParam().upperExtension), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Names, WithExtensionTest,
    ::testing::Values(ExtensionCase{"pic", ".BMP", "pic.bmp"}, ExtensionCase{"pic.bmp", ".BMP", "pic.bmp"},
                      ExtensionCase{"pic.Bmp", ".BMP", "pic.Bmp"}, ExtensionCase{"pic.png", ".BMP", "pic.png.bmp"},
                      ExtensionCase{"copy.txt", ".GCF", "copy.txt.gcf"}, ExtensionCase{"copy.GCF", ".GCF", "copy.GCF"},
                      ExtensionCase{"", ".GCF", ".gcf"}, ExtensionCase{".gcf", ".GCF", ".gcf"},
                      // Shorter than the extension: appended.
                      ExtensionCase{"cf", ".GCF", "cf.gcf"}, ExtensionCase{"\u00e4.bmp", ".BMP", "\u00e4.bmp"},
                      // A letter beyond ASCII inside the last four characters.
                      ExtensionCase{"bild.\u00e4mp", ".BMP", "bild.\u00e4mp.bmp"},
                      ExtensionCase{"pic.PNG", ".PNG", "pic.PNG"}));

struct TypeSwitchCase {
    const char* name;
    const char* from;
    const char* to;
    const char* result;
    friend void PrintTo(const TypeSwitchCase& c, std::ostream* out) {
        *out << '"' << c.name << "\" " << c.from << " -> " << c.to;
    }
};

class NameForTypeTest : public ::testing::TestWithParam<TypeSwitchCase> {};

// The download dialog's name box when the user picks another file type.
TEST_P(NameForTypeTest, TheExtensionFollowsTheChosenType) {
    EXPECT_EQ(window::NameForType(GetParam().name, GetParam().from, GetParam().to), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Names, NameForTypeTest,
                         ::testing::Values(TypeSwitchCase{"Img-5.bmp", "*.bmp", "*.png", "Img-5.png"},
                                           TypeSwitchCase{"Img-5.png", "*.png", "*.bmp", "Img-5.bmp"},
                                           TypeSwitchCase{"pic.BMP", "*.bmp", "*.png", "pic.png"},
                                           // A name typed with another extension, or none, stays as typed.
                                           TypeSwitchCase{"pic", "*.bmp", "*.png", "pic"},
                                           TypeSwitchCase{"pic.gif", "*.bmp", "*.png", "pic.gif"},
                                           TypeSwitchCase{"pic.bmp.txt", "*.bmp", "*.png", "pic.bmp.txt"},
                                           // The extension alone is no name to keep.
                                           TypeSwitchCase{".bmp", "*.bmp", "*.png", ".bmp"},
                                           TypeSwitchCase{"", "*.bmp", "*.png", ""},
                                           TypeSwitchCase{"\u043d\u043e\u0447\u044c.bmp", "*.bmp", "*.png",
                                                          "\u043d\u043e\u0447\u044c.png"}));

TEST(SameNameIgnoringCaseTest, ComparesUpperCasedNamesInEveryScript) {
    EXPECT_TRUE(window::SameNameIgnoringCase("/s/night.gcf", "/s/NIGHT.GCF"));
    EXPECT_TRUE(window::SameNameIgnoringCase("/s/\u00e4.gcf", "/s/\u00c4.GCF"));
    EXPECT_TRUE(window::SameNameIgnoringCase("/s/\u043d\u043e\u0447\u044c.gcf", "/s/\u041d\u041e\u0427\u042c.gcf"));
    EXPECT_FALSE(window::SameNameIgnoringCase("/s/night.gcf", "/s/night_new.gcf"));
    EXPECT_FALSE(window::SameNameIgnoringCase("/s/\u00e4.gcf", "/s/a.gcf"));
}

}  // namespace
