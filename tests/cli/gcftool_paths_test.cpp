// gcftool and the names of files: letters beyond ASCII and spaces reach the
// program whole and come back whole in what it writes and prints, for skins
// and for mod packs; on Windows a target that another program holds open,
// and the skin named in another spelling, make a save fail cleanly.

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "run_gcftool.h"
#include "skin/utf8_path.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using clitest::runGcftool;
using testsupport::makeBmp;

std::string twoPictureSkin(const std::string& path) {
    testsupport::SkinBuilder builder;
    builder.addPicture({.width = 3, .height = 2, .bitsPerPixel = 24, .seed = 1})
        .addPicture({.width = 5, .height = 4, .bitsPerPixel = 8, .seed = 2});
    return builder.build().writeTo(path);
}

TEST(GcftoolPaths, NamesWithSpacesAndLettersBeyondAscii) {
    testsupport::TempDir dir;
    fs::create_directory(dir.path() / u8"Nacht \u00e4 \u0416");
    const std::string folder = dir.file("Nacht \xc3\xa4 \xd0\x96");                       // "Nacht ä Ж"
    const std::string skin = twoPictureSkin(folder + "/Skin \xc3\xbc \xe5\xa4\x9c.gcf");  // "Skin ü 夜.gcf"
    const std::string upload = folder + "/\xc3\xa9t\xc3\xa9 1.bmp";                       // "été 1.bmp"
    testsupport::writeFile(upload, makeBmp({.width = 7, .height = 6, .bitsPerPixel = 24, .seed = 9}));
    const std::string target = folder + "/neu \xc3\xb6.gcf";  // "neu ö.gcf"

    auto saved = runGcftool({"save", skin, target, "--replace", "1=" + upload});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(saved.out, target + " written with 2 pictures, 1 replaced\n");
    EXPECT_TRUE(fs::exists(dir.path() / u8"Nacht \u00e4 \u0416" / u8"neu \u00f6.gcf"));

    auto info = runGcftool({"info", target, "--json"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    const auto json = nlohmann::json::parse(info.out);
    EXPECT_EQ(json.at("entries")[0].at("width"), 7);

    // Without a folder, the pictures go beside the skin, into a folder named after it.
    auto extracted = runGcftool({"extract", target});
    ASSERT_EQ(extracted.exitCode, 0) << extracted.err;
    EXPECT_EQ(testsupport::listing(dir.path() / u8"Nacht \u00e4 \u0416" / u8"neu \u00f6"),
              (std::vector<std::string>{"Img-1.bmp", "Img-2.bmp"}));
}

#ifdef ZORM_MOD_PACKS
// The pack is opened by libzip rather than by the skin core: its name, too,
// must reach the file whole (on Windows through the UTF-16 name).
TEST(GcftoolPaths, PackNamedWithLettersBeyondAscii) {
    testsupport::TempDir dir;
    fs::create_directory(dir.path() / u8"Pakete \u00fc \u0416");
    const std::string folder = dir.file("Pakete \xc3\xbc \xd0\x96");          // "Pakete ü Ж"
    const std::string base = twoPictureSkin(folder + "/Basis \xc3\xa4.gcf");  // "Basis ä.gcf"
    const std::string upload = folder + "/\xc3\xa9t\xc3\xa9.bmp";             // "été.bmp"
    const std::string edited = folder + "/bearbeitet \xc3\xb6.gcf";           // "bearbeitet ö.gcf"
    const std::string pack = folder + "/Nacht \xe5\xa4\x9c.gcfmod";           // "Nacht 夜.gcfmod"
    const std::string applied = folder + "/neu \xc3\x9f.gcf";                 // "neu ß.gcf"
    // As large as the picture it replaces, so that the pack applies to BASE.
    testsupport::writeFile(upload, makeBmp({.width = 3, .height = 2, .bitsPerPixel = 24, .seed = 9}));
    auto saved = runGcftool({"save", base, edited, "--replace", "1=" + upload});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;

    auto packed = runGcftool({"pack", base, edited, pack});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    EXPECT_EQ(packed.out.rfind(pack + " written with 1 picture, ", 0), 0u) << packed.out;
    EXPECT_TRUE(fs::exists(dir.path() / u8"Pakete \u00fc \u0416" / u8"Nacht \u591c.gcfmod"));

    auto info = runGcftool({"info", pack, "--json"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    const auto described = nlohmann::json::parse(info.out);
    EXPECT_EQ(described.at("packed"), 1);
    EXPECT_EQ(described.at("size"), fs::file_size(dir.path() / u8"Pakete \u00fc \u0416" / u8"Nacht \u591c.gcfmod"));

    auto applying = runGcftool({"apply", pack, base, applied});
    ASSERT_EQ(applying.exitCode, 0) << applying.err;
    EXPECT_NE(applying.out.find("\n" + applied + " written with 2 pictures, 1 carried\n"), std::string::npos)
        << applying.out;
    // Every picture of OUT shows EDITED's pixels.
    auto compared = runGcftool({"diff", edited, applied});
    EXPECT_NE(compared.out.find(" 0 pixels, 0 format, 0 size, 0 only in A, 0 only in B"), std::string::npos)
        << compared.out << compared.err;
}
#endif

#ifdef _WIN32
TEST(GcftoolWindows, SaveOverATargetAnotherProgramHoldsOpenFailsCleanly) {
    testsupport::TempDir dir;
    const std::string skin = twoPictureSkin(dir.file("night.gcf"));
    const std::string target = dir.file("held.gcf");
    const std::vector<unsigned char> old = {'o', 'l', 'd'};
    testsupport::writeFile(target, old);
    const auto skinBefore = testsupport::readFile(skin);

    // This process holds the target as an editor would; gcftool is another process.
    const HANDLE held =
        CreateFileW(skin::PathFromUtf8(target).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    auto outcome = runGcftool({"save", skin, target});
    CloseHandle(held);

    EXPECT_EQ(outcome.exitCode, 1);
    // The text, then Windows' own reason.
    EXPECT_EQ(outcome.err.rfind("Cannot create file " + target + ": ", 0), 0u) << outcome.err;
    EXPECT_EQ(testsupport::readFile(target), old);
    EXPECT_EQ(testsupport::readFile(skin), skinBefore);
    EXPECT_EQ(testsupport::listing(dir.path()), (std::vector<std::string>{"held.gcf", "night.gcf"}));
}

TEST(GcftoolWindows, SaveRefusesTheSkinUnderAnotherSpelling) {
    testsupport::TempDir dir;
    const std::string skin = twoPictureSkin(dir.file("night.gcf"));
    const auto skinBefore = testsupport::readFile(skin);
    const std::string spelling = testsupport::otherSpelling(skin);

    auto outcome = runGcftool({"save", skin, spelling});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "Cannot create file " + spelling + ": it is the skin being read\n");
    EXPECT_EQ(testsupport::readFile(skin), skinBefore);
    EXPECT_EQ(testsupport::listing(dir.path()), (std::vector<std::string>{"night.gcf"}));
}
#endif

}  // namespace
