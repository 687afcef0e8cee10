// gcftool diff and carry: diff's exit statuses as diff(1) has them, its JSON
// and pictures; carry's plan, the flags that decide whether OUT is written,
// and what OUT holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_gcftool.h"
#include "skin/diff_picture.h"
#include "skin/rgba_picture.h"
#include "skin/skin_loader.h"
#include "skin/utf8_path.h"
#include "skin_png/png_codec.h"
#include "support/rgba_pattern.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using clitest::runGcftool;
using testsupport::paintedPicture;
using testsupport::patternPicture;
using testsupport::readFile;
using Bytes = std::vector<unsigned char>;

Bytes bmp24(const skin::RgbaPicture& p) { return skin::EncodeRgbaAsBmp(p); }
// Takes the picture by value because it sets hasAlpha; the shared constants below must keep
// encoding as 24 bits.
Bytes bmp32(skin::RgbaPicture p) {
    p.hasAlpha = true;  // every fourth byte 255: the same pixels as 24 bits
    return skin::EncodeRgbaAsBmp(p);
}

// The four pictures differ in size. Each is at least 3 wide and 2 high, so the pixels painted by
// edit and update, up to (2, 1), lie inside.
const skin::RgbaPicture kOne = patternPicture(4, 3, 1);
const skin::RgbaPicture kTwo = patternPicture(6, 2, 2);
const skin::RgbaPicture kThree = patternPicture(5, 5, 3);
const skin::RgbaPicture kFour = patternPicture(3, 3, 4);
// Changes the single pixel (1, 1), which diff reports as 1 pixel in 1 x 1 at (1, 1).
skin::RgbaPicture edit(const skin::RgbaPicture& p) { return paintedPicture(p, {{1, 1}}, 0xFFE04021u); }
// Changes two pixels, neither of them the one edit paints. Img-3 is still expected as a conflict,
// so conflicts are judged by picture and not by pixel.
skin::RgbaPicture update(const skin::RgbaPicture& p) { return paintedPicture(p, {{0, 0}, {2, 1}}, 0xFF00FF00u); }

// Each test has its own temporary folder. base, edited and target write their skin anew at every
// call and return its path, so a second call replaces a file that the test changed in between.
class GcftoolCompare : public testing::Test {
protected:
    std::string skin(const std::string& name, const std::vector<Bytes>& pictures) const {
        testsupport::SkinBuilder builder;
        builder.objects(1);
        for (const Bytes& bmp : pictures) builder.addBmp(bmp);
        return builder.build().writeTo(dir.file(name));
    }
    // BASE, EDITED and NEW: Img-1 untouched; Img-2 edited, NEW storing it in
    // 32 bits; Img-3 edited and updated (a conflict); Img-4 updated only;
    // NEW adds Img-5.
    std::string base() const { return skin("base.gcf", {bmp24(kOne), bmp24(kTwo), bmp24(kThree), bmp24(kFour)}); }
    std::string edited() const {
        return skin("edited.gcf", {bmp24(kOne), bmp24(edit(kTwo)), bmp24(edit(kThree)), bmp24(kFour)});
    }
    // Img-5 repeats the bytes of Img-1. The tests expect it to be unpaired all the same, so equal
    // content alone must not pair two pictures.
    std::string target() const {
        return skin("new.gcf", {bmp24(kOne), bmp32(kTwo), bmp24(update(kThree)), bmp24(update(kFour)), bmp24(kOne)});
    }

    testsupport::TempDir dir;
};

// ---- diff ----

struct DiffStatusCase {
    // Picks the second skin in the test and also names the test instance, so it may hold only
    // letters, digits and underscores.
    const char* name;
    // 0 for equal skins, 1 for different ones, 2 when the comparison could not be made.
    int exit;
    // A part of the output; left out, it matches whatever was printed.
    std::string stdoutHas{};
    // A part of the error text; left out, the test requires that nothing at all was written there.
    std::string stderrHas{};
};

class GcftoolDiffStatus : public GcftoolCompare, public testing::WithParamInterface<DiffStatusCase> {};

// The first skin is the base throughout. The case's name decides what it is compared with, and a
// name not listed here ends in the bad pairing branch.
TEST_P(GcftoolDiffStatus, ExitsAsDiffDoes) {
    const DiffStatusCase& c = GetParam();
    const std::string a = base();
    std::vector<std::string> arguments{"diff", a};
    const std::string name = c.name;
    if (name == "same") {
        // A copy under another name: the skins must be found equal by their contents, not by their
        // path.
        fs::copy_file(skin::PathFromUtf8(a), skin::PathFromUtf8(dir.file("copy.gcf")));
        arguments.push_back(dir.file("copy.gcf"));
    } else if (name == "different") {
        arguments.push_back(edited());
    } else if (name == "damaged") {
        Bytes cut = readFile(edited());
        // Five bytes less leave the skin ending inside its last picture's data, so the read fails
        // at a picture and not at the header.
        cut.resize(cut.size() - 5);
        testsupport::writeFile(dir.file("cut.gcf"), cut);
        arguments.push_back(dir.file("cut.gcf"));
    } else if (name == "missing") {
        arguments.push_back(dir.file("missing.gcf"));
    } else {
        // Both skins are the same sound file, so the unknown pairing word is the only possible
        // cause of status 2.
        arguments.insert(arguments.end(), {a, "--pair-by", "name"});
    }
    const auto outcome = runGcftool(arguments);
    EXPECT_EQ(outcome.exitCode, c.exit);
    EXPECT_NE(outcome.out.find(c.stdoutHas), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.err.find(c.stderrHas), std::string::npos) << outcome.err;
    if (c.stderrHas.empty()) {
        EXPECT_EQ(outcome.err, "");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, GcftoolDiffStatus, testing::Values(
    DiffStatusCase{.name = "same", .exit = 0,
                   .stdoutHas = "4 identical, 0 same pixels, 0 pixels, 0 format, 0 size, 0 only in A, 0 only in B: "
                                "the skins are the same\n"},
    DiffStatusCase{.name = "different", .exit = 1,
                   .stdoutHas = "Img-2      Img-2      position    pixels       1 pixel changed in 1 x 1 at (1, 1)\n"},
    // Which skin failed is said: the read error names no file.
    DiffStatusCase{.name = "damaged", .exit = 2, .stderrHas = "cut.gcf: Stream read error: Img-"},
    DiffStatusCase{.name = "missing", .exit = 2, .stderrHas = "Cannot open file "},
    DiffStatusCase{.name = "bad_pairing", .exit = 2, .stderrHas = "usage: gcftool"}),
    [](const testing::TestParamInfo<DiffStatusCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST_F(GcftoolCompare, DiffJsonHoldsEveryRowAndHowItWasPaired) {
    // The word given is "id", but the JSON spells the pairing out as "identifier", both at the top
    // and in each row.
    const auto outcome = runGcftool({"diff", base(), target(), "--json", "--pair-by", "id"});
    ASSERT_EQ(outcome.exitCode, 1) << outcome.err;
    const nlohmann::json diff = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(diff.at("pairing"), "identifier");
    EXPECT_EQ(diff.at("same"), false);
    // Picture counts of A and B: the base holds four pictures and NEW five.
    EXPECT_EQ(diff.at("head").at("pictures"), nlohmann::json::array({4, 5}));
    EXPECT_EQ(diff.at("head").at("countsChanged"), true);
    const nlohmann::json& rows = diff.at("rows");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].at("difference"), "identical");
    // Img-2 is stored in 24 bits in A and 32 in B with equal pixels, so it is neither identical
    // nor a pixel change.
    EXPECT_EQ(rows[1].at("difference"), "same pixels");
    EXPECT_EQ(rows[1].at("formatChange").at("bits"), true);
    EXPECT_EQ(rows[1].at("b").at("format"), "32 bits");
    EXPECT_EQ(rows[2].at("difference"), "pixels");
    EXPECT_EQ(rows[2].at("changedPixels"), 2);
    // The changed pixels (0, 0) and (2, 1) span columns 0 to 2 and rows 0 to 1. The box is thus 3
    // x 2 although only two pixels differ.
    EXPECT_EQ(rows[2].at("box"), (nlohmann::json{{"x", 0}, {"y", 0}, {"width", 3}, {"height", 2}}));
    EXPECT_EQ(rows[4].at("difference"), "only in B");
    // A side without a picture is present as null, not left out.
    EXPECT_EQ(rows[4].at("a"), nullptr);
    EXPECT_EQ(rows[4].at("b").at("name"), "Img-5");
    for (const auto& row : rows) EXPECT_EQ(row.at("pairedBy"), "identifier");
    // Img-3 and Img-4, the two pictures that update painted.
    EXPECT_EQ(diff.at("counts").at("pixels"), 2);
    EXPECT_FALSE(diff.contains("images"));
}

TEST_F(GcftoolCompare, DiffImagesDrawEachPairThatDiffers) {
    const std::string images = dir.file("changes/of/new");  // made with every missing level
    const auto outcome = runGcftool({"diff", base(), target(), "--images", images});
    ASSERT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_NE(outcome.out.find("2 pictures written to " + images + "\n"), std::string::npos) << outcome.out;
    // Img-2 has the same pixels and Img-5 no pair: neither is drawn.
    EXPECT_EQ(testsupport::listing(skin::PathFromUtf8(images)), (std::vector<std::string>{"Img-3.png", "Img-4.png"}));

    const skin::RgbaPicture drawn = skinpng::DecodePng(readFile(images + "/Img-3.png"));
    // Three panels of the picture's width stand side by side with a gap between neighbours: for a
    // width of 5 that is 15 plus two gaps.
    EXPECT_EQ(drawn.width, 3 * kThree.width + 2 * skin::kDiffPanelGap);
    EXPECT_EQ(drawn.height, kThree.height);
    // Start of the third panel, which marks the changes: two panels and two gaps come before it,
    // so 10 plus two gaps for this picture. Adding x and y times the drawn width gives a pixel's
    // index.
    const uint32_t changes = 2 * (kThree.width + skin::kDiffPanelGap);
    EXPECT_EQ(drawn.pixels[changes + 2 + 1 * drawn.width], skin::kChangedPixelColour);  // (2, 1) was updated
    // The pixel (1, 1) is painted only in EDITED, which this diff doesn't read, so it must stay
    // unmarked.
    EXPECT_NE(drawn.pixels[changes + 1 + 1 * drawn.width], skin::kChangedPixelColour);
    EXPECT_EQ(drawn.pixels[0], kThree.pixels[0]);  // A as it is
}

// ---- carry ----

struct CarryGateCase {
    // Each case gives the flags added after OUT and what must follow from them. Exit status and
    // written file are separate fields because they don't go together: a dry run ends with 0 and
    // writes nothing.
    const char* name;
    std::vector<std::string> flags;
    int exit = 0;
    bool written = false;
    std::string stdoutHas{};
    // The whole error text, unlike stdoutHas; left out, the command must have written no error.
    std::string stderrIs{};
};

class GcftoolCarryGate : public GcftoolCompare, public testing::WithParamInterface<CarryGateCase> {};

// Plain carry succeeds and writes although Img-3 is a conflict; with --strict the same plan ends
// with 1 and no file. With --prefer-edited the conflict is carried too, which makes 2 carried
// instead of 1.
TEST_P(GcftoolCarryGate, WritesOutOnlyWhenAllowed) {
    const CarryGateCase& c = GetParam();
    const std::string out = dir.file("out.gcf");
    std::vector<std::string> arguments{"carry", base(), edited(), target(), out};
    arguments.insert(arguments.end(), c.flags.begin(), c.flags.end());
    const auto outcome = runGcftool(arguments);
    EXPECT_EQ(outcome.exitCode, c.exit);
    EXPECT_EQ(fs::exists(skin::PathFromUtf8(out)), c.written);
    EXPECT_NE(outcome.out.find(c.stdoutHas), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.err, c.stderrIs);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, GcftoolCarryGate, testing::Values(
    CarryGateCase{.name = "plain", .flags = {}, .exit = 0, .written = true,
                  .stdoutHas = "1 to carry, 1 conflict, 2 unedited, 0 already in NEW, 0 missing, 1 new; "
                               "a conflict keeps NEW's picture\n"},
    CarryGateCase{.name = "dry_run", .flags = {"--dry-run"}, .exit = 0, .written = false,
                  .stdoutHas = "Dry run: nothing written\n"},
    CarryGateCase{.name = "strict", .flags = {"--strict"}, .exit = 1, .written = false,
                  .stdoutHas = "Img-3      Img-3      conflict        changed in NEW too; NEW's kept\n",
                  .stderrIs = "Not written: 1 conflict and 1 picture with a warning (--strict)\n"},
    CarryGateCase{.name = "strict_dry_run", .flags = {"--strict", "--dry-run"}, .exit = 1, .written = false,
                  .stderrIs = "Not written: 1 conflict and 1 picture with a warning (--strict)\n"},
    CarryGateCase{.name = "prefer_edited", .flags = {"--prefer-edited"}, .exit = 0, .written = true,
                  .stdoutHas = "with 5 pictures, 2 carried\n"},
    CarryGateCase{.name = "json", .flags = {"--json"}, .exit = 0, .written = true, .stdoutHas = "\"carrying\":1}"}),
    [](const testing::TestParamInfo<CarryGateCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST_F(GcftoolCompare, CarryPrintsThePlanAndWritesTheEditsInNewsFormats) {
    const std::string out = dir.file("out.gcf");
    const auto outcome = runGcftool({"carry", base(), edited(), target(), out});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    // The full text is compared, so column widths and the blank line before the summary count as
    // well.
    EXPECT_EQ(outcome.out,
              "Picture    Edited     Action          Notes\n"
              "Img-1      Img-1      unedited\n"
              "Img-2      Img-2      carry           format 24 bits in EDITED, stored 32 bits in NEW; converted to "
              "NEW's format\n"
              "Img-3      Img-3      conflict        changed in NEW too; NEW's kept\n"
              "Img-4      Img-4      unedited        changed in NEW (pixels)\n"
              "Img-5      -          new             not in BASE\n"
              "\n"
              "1 to carry, 1 conflict, 2 unedited, 0 already in NEW, 0 missing, 1 new; a conflict keeps NEW's "
              "picture\n" +
                  out + " written with 5 pictures, 1 carried\n");

    skin::SkinDocument result, updated;
    ASSERT_EQ(skin::LoadSkin(result, out), skin::LoadResult::Loaded);
    ASSERT_EQ(skin::LoadSkin(updated, target()), skin::LoadResult::Loaded);
    // Entries count from 0, so entry 1 is Img-2. It must have NEW's 32 bits together with the
    // pixels from EDITED, which stored them in 24.
    EXPECT_EQ(result.entry(1).picture.bitsPerPixel(), 32);
    EXPECT_EQ(skin::ToRgba(result.entry(1).picture).pixels, edit(kTwo).pixels);
    // All but Img-2 must show NEW's pixels, including the conflict at index 2 and the picture that
    // only NEW has at index 4.
    for (const size_t kept : {0, 2, 3, 4}) {
        EXPECT_EQ(skin::ToRgba(result.entry(kept).picture).pixels, skin::ToRgba(updated.entry(kept).picture).pixels)
            << skin::DisplayName(kept);
    }
    EXPECT_EQ(runGcftool({"verify", out}).exitCode, 0);
}

// A dry run still reports the full plan. "out" is null and "carrying" is 0 because nothing is
// written, while "applied" in a row tells whether the plan would take that edit.
TEST_F(GcftoolCompare, CarryJsonIsThePlanWithWhatIsWritten) {
    const auto outcome = runGcftool({"carry", base(), edited(), target(), "--dry-run", "--json", "--pair-by", "id"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const nlohmann::json plan = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(plan.at("pairing"), "identifier");
    EXPECT_EQ(plan.at("out"), nullptr);
    EXPECT_EQ(plan.at("carrying"), 0);
    const nlohmann::json& rows = plan.at("rows");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].at("action"), "carry");
    // "edit" compares EDITED with BASE and "change" compares NEW with BASE. For Img-2 the first
    // altered a pixel and the second only the stored format, so there is no conflict.
    EXPECT_EQ(rows[1].at("edit"), "pixels");
    EXPECT_EQ(rows[1].at("change"), "same pixels");
    EXPECT_EQ(rows[1].at("warnings").at(0).at("kind"), "format");
    EXPECT_EQ(rows[1].at("applied"), true);
    EXPECT_EQ(rows[2].at("action"), "conflict");
    EXPECT_EQ(rows[2].at("applied"), false);
    EXPECT_EQ(rows[4].at("action"), "new");
    EXPECT_EQ(rows[4].at("base"), nullptr);
    EXPECT_EQ(rows[4].at("name"), "Img-5");
}

// Each of the three inputs takes a turn as OUT. The command must refuse before it prints a plan,
// and the file must keep its bytes.
TEST_F(GcftoolCompare, CarryNeverWritesOverASkinItReads) {
    // The skins are written once, before the loop. Building them again inside it would restore a
    // damaged file and hide the damage.
    const std::string paths[] = {base(), edited(), target()};
    for (const std::string& read : paths) {
        SCOPED_TRACE(read);
        const std::vector<unsigned char> before = readFile(read);
        // The same file under another spelling.
        const std::string out = dir.file("./" + skin::Utf8FromPath(skin::PathFromUtf8(read).filename()));
        const auto outcome = runGcftool({"carry", paths[0], paths[1], paths[2], out});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, "Cannot create file " + out + ": it is the skin being read\n");
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(readFile(read), before);
    }
}

TEST_F(GcftoolCompare, CarryRefusesMissingOutAndNamesTheSkinThatFailed) {
    const auto noOut = runGcftool({"carry", base(), edited(), target()});
    // A missing OUT is a usage error with status 2; the damaged skin further down gives status 1,
    // where diff would end with 2.
    EXPECT_EQ(noOut.exitCode, 2);
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // these words.
    EXPECT_EQ(noOut.err.rfind("gcftool: carry needs OUT unless --dry-run is given\nusage: gcftool", 0), 0u)
        << noOut.err;

    Bytes cut = readFile(target());
    cut.resize(cut.size() - 5);
    testsupport::writeFile(dir.file("new.gcf"), cut);
    // NEW is named by its path here: calling target() again would write the whole skin over the
    // cut one.
    const auto damaged = runGcftool({"carry", base(), edited(), dir.file("new.gcf"), dir.file("out.gcf")});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(damaged.err.rfind(dir.file("new.gcf") + ": Stream read error: Img-", 0), 0u) << damaged.err;
    EXPECT_FALSE(fs::exists(skin::PathFromUtf8(dir.file("out.gcf"))));
}

// The skins are read picture by picture, yet a command fails as if it had
// loaded them one after the other: a skin whose last picture would fail its
// load fails the command before a later skin that cannot be opened, and
// before any picture is compared.
TEST_F(GcftoolCompare, TheFirstSkinThatWouldNotLoadFailsTheCommand) {
    // The first two pictures are sound. The third is 64 bytes of 0x55, which lack the "BM" a
    // bitmap starts with, so only the last picture can fail the load.
    const std::string bad = skin("bad.gcf", {bmp24(kOne), bmp24(kTwo), Bytes(64, 0x55)});
    const std::string missing = dir.file("missing.gcf");
    // In the carry command the bad skin comes second, after a sound BASE. In all three commands
    // the missing skin follows the bad one, so naming the missing one would show the wrong order
    // of failure.
    const std::vector<std::vector<std::string>> commands = {
        {"diff", bad, missing},
        {"carry", base(), bad, missing, dir.file("out.gcf")},
        {"pack", bad, missing, dir.file("out.gcfmod")},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0]);
        const auto outcome = runGcftool(command);
        // Only a status other than 0 is asked for, because the commands don't share one: a skin
        // that fails to load ends diff with 2 and carry with 1.
        EXPECT_NE(outcome.exitCode, 0);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err.rfind(bad + ": ", 0), 0u) << outcome.err;
        EXPECT_EQ(outcome.err.find("Cannot open"), std::string::npos) << outcome.err;
    }
    // No output was left behind by any command. base.gcf is there because the list above called
    // base() when it was built.
    EXPECT_EQ(testsupport::listing(dir.path()), (std::vector<std::string>{"bad.gcf", "base.gcf"}));
}

// The worked example of docs/compare.md: the sample's edits carried to its
// later firmware's skin land in that skin's stored formats.
TEST_F(GcftoolCompare, TheSamplesEditsGoIntoItsLaterFirmwaresFormats) {
    const fs::path examples = skin::PathFromUtf8(ZORM_SAMPLE_SKIN).parent_path();
    const std::string mine = dir.file("mine");
    fs::create_directory(skin::PathFromUtf8(mine));
    // The files come from two folders but land in one under their bare names. They supply edits
    // for four pictures: Img-3, Img-5, Img-6 and Img-7.
    for (const char* file : {"round-trip/Img-3.png", "round-trip/Img-5.bmp", "compare/Img-6.png", "compare/Img-7.png"})
        fs::copy_file(examples / file, skin::PathFromUtf8(mine) / fs::path(file).filename());
    const std::string sample = ZORM_SAMPLE_SKIN;
    const std::string v2 = skin::Utf8FromPath(examples / "sample-v2.gcf");
    ASSERT_EQ(runGcftool({"import", sample, mine, dir.file("mine.gcf")}).exitCode, 0);

    const auto outcome = runGcftool({"carry", sample, dir.file("mine.gcf"), v2, dir.file("mine-v2.gcf")});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    // The four imported pictures split into two carried and two conflicts, and the other three of
    // the seven are unedited.
    EXPECT_NE(outcome.out.find("2 to carry, 2 conflicts, 3 unedited"), std::string::npos) << outcome.out;
    EXPECT_EQ(runGcftool({"verify", dir.file("mine-v2.gcf")}).exitCode, 0);

    skin::SkinDocument result, target, edited;
    ASSERT_EQ(skin::LoadSkin(result, dir.file("mine-v2.gcf")), skin::LoadResult::Loaded);
    ASSERT_EQ(skin::LoadSkin(target, v2), skin::LoadResult::Loaded);
    ASSERT_EQ(skin::LoadSkin(edited, dir.file("mine.gcf")), skin::LoadResult::Loaded);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(skin::DisplayName(i));
        // The stored format must be the later skin's for every picture, whether its pixels were
        // carried or kept.
        EXPECT_EQ(result.entry(i).picture.bitsPerPixel(), target.entry(i).picture.bitsPerPixel());
        const bool carried = i == 2 || i == 5;  // Img-3 and Img-6
        // Carried pictures are compared with the edited skin and the rest with the later one, so
        // an edit put in the wrong place or a conflict overwritten would fail here.
        const skin::SkinDocument& from = carried ? edited : target;
        EXPECT_EQ(skin::ToRgba(result.entry(i).picture).pixels, skin::ToRgba(from.entry(i).picture).pixels);
    }
}

}  // namespace
