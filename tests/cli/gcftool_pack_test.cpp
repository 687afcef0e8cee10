// gcftool pack, apply and info on a pack: applying pack(BASE, EDITED) to NEW
// prints the carry's plan (without its unedited rows), exits as carry exits
// and writes the same OUT, whatever the flags; a pack that cannot be read
// writes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "run_gcftool.h"
#include "skin/rgba_picture.h"
#include "skin/utf8_path.h"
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

// The picture goes in with its alpha flag as it stands, while bmp32 sets the flag first. That flag
// is all that differs between the two encodings, so the same picture can be stored at either depth
// with equal colours.
Bytes bmp24(const skin::RgbaPicture& p) { return skin::EncodeRgbaAsBmp(p); }
Bytes bmp32(skin::RgbaPicture p) {
    p.hasAlpha = true;
    return skin::EncodeRgbaAsBmp(p);
}

// Different sizes and seeds keep the four apart, so a picture landing in the wrong place shows up
// in a byte comparison. The 5 x 5 size of kThree is also what the info test expects as a width of
// 5.
const skin::RgbaPicture kOne = patternPicture(4, 3, 1);
const skin::RgbaPicture kTwo = patternPicture(6, 2, 2);
const skin::RgbaPicture kThree = patternPicture(5, 5, 3);
const skin::RgbaPicture kFour = patternPicture(3, 3, 4);
// Edit and update paint different pixels, so one applied to a picture never equals the other. The
// points must lie inside the pictures they are used on: kTwo is only 2 high, so row 1 is its last.
skin::RgbaPicture edit(const skin::RgbaPicture& p) { return paintedPicture(p, {{1, 1}}, 0xFFE04021u); }
skin::RgbaPicture update(const skin::RgbaPicture& p) { return paintedPicture(p, {{0, 0}, {2, 1}}, 0xFF00FF00u); }

// Each helper writes its file under a fixed name in dir and returns the path. Calling one again
// rewrites the same file with the same content, so tests may call them repeatedly and in any
// order.
class GcftoolPack : public testing::Test {
protected:
    // Sharing its name with the namespace does no harm: before "::" the compiler looks only for
    // namespaces and types, so skin::PathFromUtf8 still resolves inside the tests.
    std::string skin(const std::string& name, const std::vector<Bytes>& pictures) const {
        testsupport::SkinBuilder builder;
        builder.objects(1);
        for (const Bytes& bmp : pictures) builder.addBmp(bmp);
        return builder.build().writeTo(dir.file(name));
    }
    // As the carry's tests: Img-1 untouched; Img-2 edited, NEW storing it in
    // 32 bits; Img-3 edited and updated (a conflict); Img-4 updated only;
    // NEW adds Img-5.
    std::string base() const { return skin("base.gcf", {bmp24(kOne), bmp24(kTwo), bmp24(kThree), bmp24(kFour)}); }
    // Exactly two pictures differ from base(), the second and third, which is where the packed
    // count of 2 in the info test comes from.
    std::string edited() const {
        return skin("edited.gcf", {bmp24(kOne), bmp24(edit(kTwo)), bmp24(edit(kThree)), bmp24(kFour)});
    }
    std::string target() const {
        return skin("new.gcf", {bmp24(kOne), bmp32(kTwo), bmp24(update(kThree)), bmp24(update(kFour)), bmp24(kOne)});
    }
    // Writes base.gcf and edited.gcf again on the way. The check is an EXPECT because ASSERT needs
    // a function returning void; after a failure the path is returned all the same.
    std::string pack() const {
        const std::string path = dir.file("mine.gcfmod");
        const auto outcome = runGcftool({"pack", base(), edited(), path, "--note", "two red dots"});
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        return path;
    }
    testsupport::TempDir dir;
};

// carry's table without its unedited rows, and its summary counting none.
std::string withoutUnedited(const std::string& table) {
    std::istringstream lines(table);
    std::string line, kept;
    while (std::getline(lines, line)) {
        // A row's action starts at column 22. The length test comes first because compare throws
        // when the start lies beyond the end of the line, as it would for a blank one.
        if (line.size() > 22 && line.compare(22, 8, "unedited") == 0) continue;
        // A summary holding ", 3 unedited," becomes ", 0 unedited,", which is what apply prints,
        // as a pack holds no unedited pictures. getline drops the line end, so it is put back
        // here.
        kept += std::regex_replace(line, std::regex(", [0-9]+ unedited,"), ", 0 unedited,") + "\n";
    }
    return kept;
}

// The flags are held per command because the same choice is spelled differently: --prefer-edited
// for carry, --prefer-pack for apply.
struct GateCase {
    const char* name;
    std::vector<std::string> carryFlags;
    std::vector<std::string> applyFlags;
};

class GcftoolApplyGate : public GcftoolPack, public testing::WithParamInterface<GateCase> {};

// carry's run is the reference: nothing here fixes an exit status or a table, so a change to both
// commands alike passes.
TEST_P(GcftoolApplyGate, ExitsPrintsAndWritesAsCarry) {
    const GateCase& c = GetParam();
    const std::string carried = dir.file("carried.gcf"), applied = dir.file("applied.gcf");
    std::vector<std::string> carry{"carry", base(), edited(), target(), carried};
    carry.insert(carry.end(), c.carryFlags.begin(), c.carryFlags.end());
    std::vector<std::string> apply{"apply", pack(), target(), applied};
    apply.insert(apply.end(), c.applyFlags.begin(), c.applyFlags.end());
    const auto byCarry = runGcftool(carry);
    const auto byApply = runGcftool(apply);

    EXPECT_EQ(byApply.exitCode, byCarry.exitCode) << byApply.err;
    EXPECT_EQ(byApply.err, byCarry.err);
    // Checked both ways, so where carry writes no file, apply must not either.
    EXPECT_EQ(fs::exists(skin::PathFromUtf8(applied)), fs::exists(skin::PathFromUtf8(carried)));
    if (fs::exists(skin::PathFromUtf8(carried))) {
        EXPECT_EQ(readFile(applied), readFile(carried));
    }
    const bool json = std::find(c.applyFlags.begin(), c.applyFlags.end(), "--json") != c.applyFlags.end();
    if (json) {
        nlohmann::json fromCarry = nlohmann::json::parse(byCarry.out), fromApply = nlohmann::json::parse(byApply.out);
        nlohmann::json rows = nlohmann::json::array();
        for (const auto& row : fromCarry.at("rows"))
            if (row.at("action") != "unedited") rows.push_back(row);
        EXPECT_EQ(fromApply.at("rows"), rows);
        EXPECT_EQ(fromApply.at("pack"), dir.file("mine.gcfmod"));
        EXPECT_EQ(fromApply.at("note"), "two red dots");
        EXPECT_EQ(fromApply.at("carrying"), fromCarry.at("carrying"));
    } else {
        std::string expected = withoutUnedited(byCarry.out);
        // The two runs differ in the name of OUT; output without this line, when nothing is
        // written, passes through unchanged.
        expected = std::regex_replace(expected, std::regex("carried.gcf written"), "applied.gcf written");
        EXPECT_EQ(byApply.out, "two red dots\n\n" + expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GcftoolApplyGate,
    testing::Values(GateCase{"plain", {}, {}}, GateCase{"dry_run", {"--dry-run"}, {"--dry-run"}},
                    GateCase{"strict", {"--strict"}, {"--strict"}},
                    GateCase{"prefer", {"--prefer-edited"}, {"--prefer-pack"}},
                    GateCase{"json", {"--json"}, {"--json"}},
                    GateCase{"json_prefer", {"--json", "--prefer-edited"}, {"--json", "--prefer-pack"}}),
    [](const testing::TestParamInfo<GateCase>& p) { return std::string(p.param.name); });

TEST_F(GcftoolPack, InfoDescribesThePack) {
    const std::string path = pack();
    const auto text = runGcftool({"info", path});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(
        text.out.find("Note:     two red dots\nPairing:  by position\nBASE:     4 pictures\nPacked:   2 pictures\n"),
        std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("Img-3      Img-3      changed (pixels)"), std::string::npos) << text.out;

    const auto json = runGcftool({"info", path, "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const nlohmann::json info = nlohmann::json::parse(json.out);
    // Entries are indexed by their place in the pack, not in the skin: 0 is Img-2 and 1 is Img-3.
    EXPECT_EQ(info.at("packed"), 2);
    EXPECT_EQ(info.at("pictures")[0].at("entry"), "pictures/Img-2.bmp");
    EXPECT_EQ(info.at("pictures")[1].at("width"), 5);
}

TEST_F(GcftoolPack, PackRefusesAnEditThatChangesNothingAndNeverWritesOverASkin) {
    const std::string a = base();
    // Img-2 has the same pixels stored in 32 bits, so a change of storage alone does not count as
    // an edit.
    const std::string same = skin("same.gcf", {bmp24(kOne), bmp32(kTwo), bmp24(kThree), bmp24(kFour)});
    const auto nothing = runGcftool({"pack", a, same, dir.file("nothing.gcfmod")});
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_NE(nothing.err.find("there is nothing to pack"), std::string::npos) << nothing.err;
    EXPECT_FALSE(fs::exists(skin::PathFromUtf8(dir.file("nothing.gcfmod"))));

    const Bytes before = readFile(a);
    const auto over = runGcftool({"pack", a, edited(), a});
    EXPECT_EQ(over.exitCode, 1);
    EXPECT_EQ(over.err, "Cannot create file " + a + ": it is the skin being read\n");
    EXPECT_EQ(readFile(a), before);
}

TEST_F(GcftoolPack, AnUnreadablePackOrOutAsAFileReadWritesNothing) {
    Bytes damaged = readFile(pack());
    // Half the pack is kept, under another name.
    damaged.resize(damaged.size() / 2);
    const std::string path = dir.file("damaged.gcfmod");
    testsupport::writeFile(path, damaged);
    const std::string out = dir.file("out.gcf");
    const auto outcome = runGcftool({"apply", path, target(), out});
    EXPECT_EQ(outcome.exitCode, 1);
    // rfind from position 0 is a prefix test; the reason after the colon is left open.
    EXPECT_EQ(outcome.err.rfind("Cannot open file " + path + ": ", 0), 0u) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(fs::exists(skin::PathFromUtf8(out)));

    const std::string packPath = pack();
    const Bytes packed = readFile(packPath);
    const auto overPack = runGcftool({"apply", packPath, target(), packPath});
    EXPECT_EQ(overPack.exitCode, 1);
    EXPECT_EQ(overPack.err, "Cannot create file " + packPath + ": it is the mod pack being read\n");
    EXPECT_EQ(readFile(packPath), packed);

    const auto noOut = runGcftool({"apply", pack(), target()});
    // A usage error exits with 2, a failed run with 1.
    EXPECT_EQ(noOut.exitCode, 2);
    EXPECT_EQ(noOut.err.rfind("gcftool: apply needs OUT unless --dry-run is given\nusage: gcftool", 0), 0u);
}

}  // namespace
