// gcftool export and import on the sample skin: an unedited folder comes back
// as the skin itself, an edited one in the stored formats, and --strict,
// --dry-run and refused files decide whether OUT is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_gcftool.h"
#include "skin/bitmap.h"
#include "skin/byte_stream.h"
#include "skin/rgba_picture.h"
#include "skin/skin_loader.h"
#include "skin_png/png_codec.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using clitest::runGcftool;
using testsupport::readFile;
using Bytes = std::vector<unsigned char>;

// Fixture that gives each test its own copy of the sample skin in a temporary folder, so the
// commands can write beside it. It keeps two references: saved.gcf, the bytes that save makes of
// the untouched skin, and doc, the same skin loaded in process, which supplies the expected pixels
// and bit depths.
class GcftoolRoundTrip : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on the copy,
    // saved.gcf and doc being there.
    void SetUp() override {
        fs::copy_file(ZORM_SAMPLE_SKIN, skin);
        const auto saved = runGcftool({"save", skin, dir.file("saved.gcf")});
        ASSERT_EQ(saved.exitCode, 0) << saved.err;
        ASSERT_EQ(skin::LoadSkin(doc, skin), skin::LoadResult::Loaded);
    }
    // The stored picture i with its top-left corner painted over.
    skin::RgbaPicture edited(size_t i) const {
        // Indices count from 0 and display names from 1, so edited(4) is Img-5. The picture must
        // be at least 6 pixels wide and 4 high: pixels are stored row after row, and x = 5, y = 3
        // lands at 3 * width + 5.
        skin::RgbaPicture p = skin::ToRgba(doc.entry(i).picture);
        for (uint32_t y = 0; y < 4; ++y) {
            for (uint32_t x = 0; x < 6; ++x) p.pixels[y * p.width + x] = 0xFFE04021u;
        }
        return p;
    }
    // A folder as extract writes it, with Img-5 (16 bits) saved as 24 bits
    // and Img-3 (4 bits) as a PNG, both edited.
    std::string editedFolder() const {
        const std::string folder = dir.file("edited");
        // EXPECT rather than ASSERT, since the fatal form returns without a value and does not
        // compile in a function that returns a string.
        EXPECT_EQ(runGcftool({"extract", skin, folder}).exitCode, 0);
        testsupport::writeFile(folder + "/Img-5.bmp", skin::EncodeRgbaAsBmp(edited(4)));
        // The extracted BMP goes, so the PNG is the one file in the folder for Img-3.
        fs::remove(folder + "/Img-3.bmp");
        testsupport::writeFile(folder + "/Img-3.png", skinpng::EncodePng(edited(2)));
        return folder;
    }

    // Must stay declared before skin, whose initializer calls dir.file: members are constructed in
    // declaration order.
    testsupport::TempDir dir;
    // Shares its name with the namespace. In skin::LoadSkin the name before the :: is looked up
    // among namespaces and types only, so it still finds the namespace, while plain skin is this
    // path.
    std::string skin = dir.file("sample.gcf");
    skin::SkinDocument doc;
};

TEST_F(GcftoolRoundTrip, UneditedExtractOrExportComesBackAsTheSavedSkin) {
    for (const char* command : {"extract", "export"}) {
        SCOPED_TRACE(command);
        const std::string folder = dir.file(std::string(command) + "-folder");
        const std::string out = dir.file(std::string(command) + ".gcf");
        ASSERT_EQ(runGcftool({command, skin, folder}).exitCode, 0);

        // With --json the output is the plan itself, parsed below, and OUT is still written.
        const auto outcome = runGcftool({"import", skin, folder, out, "--json"});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        const nlohmann::json plan = nlohmann::json::parse(outcome.out);
        ASSERT_EQ(plan.at("rows").size(), 7u);
        for (const auto& row : plan.at("rows")) EXPECT_EQ(row.at("action"), "unchanged") << row.dump();
        EXPECT_EQ(plan.at("out"), out);
        EXPECT_EQ(plan.at("replacing"), 0);
        // The reference is the output of save, not the sample, so any change that save alone makes
        // to the bytes does not count as a difference.
        EXPECT_EQ(readFile(out), readFile(dir.file("saved.gcf"))) << "byte-identical to what save writes";
    }
}

TEST_F(GcftoolRoundTrip, ExportWritesEveryPictureAsAPngOfItsPixels) {
    // Without a folder argument the pictures go beside the skin, in a folder named after it:
    // sample.gcf gives sample.
    const auto outcome = runGcftool({"export", skin});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "7 pictures exported to " + dir.file("sample") + "\n");
    for (size_t i = 0; i < 7; ++i) {
        const skin::RgbaPicture png = skinpng::DecodePng(readFile(dir.file("sample/" + skin::DisplayName(i) + ".png")));
        // Decoded pixels are compared, not file bytes, so the PNG compression may change freely.
        EXPECT_EQ(png.pixels, skin::ToRgba(doc.entry(i).picture).pixels) << skin::DisplayName(i);
    }
}

TEST_F(GcftoolRoundTrip, EditedPicturesComeBackInTheirStoredFormats) {
    const std::string folder = editedFolder();
    const std::string out = dir.file("edited.gcf");
    const auto outcome = runGcftool({"import", skin, folder, out});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("Img-5      Img-5.bmp      replace    format 24 bits, stored 16 bits"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("Img-3      Img-3.png      replace"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find(out + " written with 7 pictures, 2 replaced"), std::string::npos) << outcome.out;

    skin::SkinDocument result;
    ASSERT_EQ(skin::LoadSkin(result, out), skin::LoadResult::Loaded);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(skin::DisplayName(i));
        EXPECT_EQ(result.entry(i).picture.bitsPerPixel(), doc.entry(i).picture.bitsPerPixel());
        const bool edited = i == 2 || i == 4;
        // For an edited picture the test asks only that the pixels differ from the stored ones,
        // because fitting them to 16 or 4 bits may alter the painted colour. For i = 4 the
        // comparison must be false, for i = 0 true.
        EXPECT_EQ(result.entry(i).picture.toRgb32() == doc.entry(i).picture.toRgb32(), !edited);
    }
    EXPECT_EQ(runGcftool({"verify", out}).exitCode, 0);
}

// One import run and its outcome. A case that leaves out stdoutHas accepts any output, but one
// that leaves out stderrIs demands a silent stderr.
struct GateCase {
    const char* name;
    std::vector<std::string> flags;
    bool refusedFile = false;  // the folder also holds an Img-2.bmp that does not decode
    int exit = 0;
    bool written = false;
    std::string stdoutHas{};
    std::string stderrIs{};
};

// Adds the parameter through WithParamInterface because GcftoolRoundTrip is already a
// testing::Test; TestWithParam would bring in a second Test base.
class GcftoolImportGate : public GcftoolRoundTrip, public testing::WithParamInterface<GateCase> {};

TEST_P(GcftoolImportGate, WritesOutOnlyWhenAllowed) {
    const GateCase& c = GetParam();
    const std::string folder = editedFolder();
    // Overwrites the extracted Img-2.bmp with three bytes, too few for a BMP header. This one
    // refusal must keep OUT from being written although two other pictures could be replaced.
    if (c.refusedFile) testsupport::writeFile(folder + "/Img-2.bmp", Bytes{'B', 'M', 1});
    const std::string out = dir.file("out.gcf");
    std::vector<std::string> arguments{"import", skin, folder, out};
    arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());

    const auto outcome = runGcftool(arguments);
    EXPECT_EQ(outcome.exitCode, c.exit);
    // Checked apart from the exit status, since a plain dry run succeeds and still leaves no OUT.
    EXPECT_EQ(fs::exists(out), c.written);
    EXPECT_NE(outcome.out.find(c.stdoutHas), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.err, c.stderrIs);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, GcftoolImportGate, testing::Values(
    GateCase{.name = "plain", .flags = {}, .exit = 0, .written = true, .stdoutHas = "2 replaced"},
    GateCase{.name = "strict", .flags = {"--strict"}, .exit = 1, .written = false,
             .stdoutHas = "2 to replace, 5 unchanged, 0 refused, 0 without a file",
             .stderrIs = "Not written: 2 pictures have warnings (--strict)\n"},
    GateCase{.name = "dry_run", .flags = {"--dry-run"}, .exit = 0, .written = false,
             .stdoutHas = "Dry run: nothing written"},
    GateCase{.name = "dry_run_strict", .flags = {"--dry-run", "--strict"}, .exit = 1, .written = false,
             .stderrIs = "Not written: 2 pictures have warnings (--strict)\n"},
    GateCase{.name = "refused_file", .flags = {}, .refusedFile = true, .exit = 1, .written = false,
             .stdoutHas = "Img-2      Img-2.bmp      refused    Bitmap image is not valid",
             .stderrIs = "Not written: 1 file refused\n"},
    GateCase{.name = "as_is_strict", .flags = {"--as-is", "--strict"}, .exit = 1, .written = false,
             .stdoutHas = "storing each file as it is",
             .stderrIs = "Not written: 2 pictures have warnings (--strict)\n"}),
    [](const testing::TestParamInfo<GateCase>& param) { return std::string(param.param.name); });
// clang-format on

// save --replace takes a PNG as the import takes it: in the stored picture's
// format, with the import's warnings; --as-is stores it as the window's drop
// does. A BMP is stored as given either way, as the window's upload does.
TEST_F(GcftoolRoundTrip, SaveTakesAPngInTheStoredFormatOrAsItIs) {
    const std::string png = dir.file("button.png");
    testsupport::writeFile(png, skinpng::EncodePng(edited(4)));  // Img-5, 16 bits 5-6-5
    const std::string bmp = dir.file("icon.bmp");
    testsupport::writeFile(bmp, skin::EncodeRgbaAsBmp(edited(2)));  // 24 bits over the 4-bit Img-3

    // pngBits is the depth Img-5 must have after the save, and note is text the output must
    // contain.
    struct Case {
        std::vector<std::string> flags;
        int pngBits;
        std::string note;
    };
    for (const Case& c : {Case{{}, 16, "pixels not exact in the stored format\n"},
                          Case{{"--as-is"}, 24, "Img-5: format 24 bits, stored 16 bits"}}) {
        SCOPED_TRACE(c.flags.empty() ? "stored format" : "as is");
        // Both passes use the same path, so the second save writes over the first one's result.
        const std::string out = dir.file("saved-png.gcf");
        // --replace may be repeated, and its number is the one in the display name: 5= is checked
        // below as entry(4), 3= as entry(2).
        std::vector<std::string> arguments{"save", skin, out, "--replace", "5=" + png, "--replace", "3=" + bmp};
        arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
        const auto outcome = runGcftool(arguments);
        ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
        // rfind from position 0 can match only at the start, so this asks that the output begin
        // with the Img-5 line.
        EXPECT_EQ(outcome.out.rfind("Img-5: ", 0), 0u) << outcome.out;
        EXPECT_NE(outcome.out.find(c.note), std::string::npos) << outcome.out;
        EXPECT_NE(outcome.out.find(out + " written with 7 pictures, 2 replaced\n"), std::string::npos) << outcome.out;

        skin::SkinDocument result;
        ASSERT_EQ(skin::LoadSkin(result, out), skin::LoadResult::Loaded);
        EXPECT_EQ(result.entry(4).picture.bitsPerPixel(), c.pngBits);
        // 24 bits in both passes: the flag affects the PNG, not the BMP.
        EXPECT_EQ(result.entry(2).picture.bitsPerPixel(), 24);
        EXPECT_EQ(skin::ToRgba(result.entry(2).picture).pixels, edited(2).pixels);
        // Exact pixels can be asked of the PNG only when its 24 bits are kept; the 16-bit pass
        // reports them as not exact.
        if (c.pngBits == 24) {
            EXPECT_EQ(skin::ToRgba(result.entry(4).picture).pixels, edited(4).pixels);
        }
    }
}

TEST_F(GcftoolRoundTrip, DryRunNeedsNoOutAndAnythingElseDoes) {
    const std::string folder = editedFolder();
    EXPECT_EQ(runGcftool({"import", skin, folder, "--dry-run"}).exitCode, 0);
    const auto outcome = runGcftool({"import", skin, folder});
    // Wrong usage exits with 2, unlike the 1 of an import that declines to write.
    EXPECT_EQ(outcome.exitCode, 2);
    // Only the start of the message is fixed, so the usage text after it can grow without breaking
    // the test.
    EXPECT_EQ(outcome.err.rfind("gcftool: import needs OUT unless --dry-run is given\nusage: gcftool", 0), 0u)
        << outcome.err;
}

}  // namespace
