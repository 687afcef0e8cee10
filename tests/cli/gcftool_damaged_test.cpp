// gcftool on a damaged skin: what the load read before the failure is still
// listed and extracted (with the picture it failed at, when its record reads
// whole), then the failure is reported with exit status 1.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "run_gcftool.h"
#include "skin/picture_table.h"
#include "skin/utf8_path.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

using clitest::runGcftool;
using testsupport::BmpSpec;
using testsupport::makeBmp;
using Bytes = std::vector<unsigned char>;

// Two sound pictures, then a third whose record claims more bytes than the
// file holds (or whose image is refused), then a fourth that is never reached.
struct DamagedSkin {
    testsupport::TempDir dir;
    std::vector<Bytes> bmps{makeBmp({.width = 3, .height = 2, .bitsPerPixel = 24, .seed = 1}),
                            makeBmp({.width = 5, .height = 4, .bitsPerPixel = 8, .seed = 2})};
    std::string path;

    explicit DamagedSkin(const testsupport::RecordSpec& damaged) {
        testsupport::SkinBuilder b;
        for (const Bytes& bmp : bmps) b.addEntry(b.addRecord({.bmp = bmp, .width = 1, .height = 1}));
        b.addEntry(b.addRecord(damaged));
        b.addPicture(BmpSpec{.seed = 4});
        path = b.build().writeTo(dir.file("night.gcf"));
    }
};

struct DamageCase {
    std::string name;
    testsupport::RecordSpec (*record)();  // built per test: GCC 12 misjudges static vectors in a table
    std::string message;
    bool failingPictureExtracted;  // its record reads whole: its stored bytes are written too
};

Bytes notABmp() {
    Bytes b(20, 0);  // pixel offset 0: passed to the decoder as stored
    b[0] = 'B', b[1] = 'X';
    return b;
}

const DamageCase kDamage[] = {
    {.name = "record_runs_past_the_end",
     .record =
         [] { return testsupport::RecordSpec{.bmp = makeBmp({}), .width = 2, .height = 2, .lengthField = 0x00FFFFFF}; },
     // Where the record runs past the end, in verify's words.
     .message = "Stream read error: Img-3: record at 1334 of length 16777215 ends at 16778556, past the end of the "
                "file (1496 bytes)\n",
     .failingPictureExtracted = false},
    {.name = "image_not_a_bmp",
     .record = [] { return testsupport::RecordSpec{.bmp = notABmp(), .width = 1, .height = 1}; },
     .message = "Bitmap image is not valid: its BMP header is damaged\n",
     .failingPictureExtracted = true},
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class GcftoolDamaged : public ::testing::TestWithParam<DamageCase> {};

TEST_P(GcftoolDamaged, ExtractWritesThePicturesReadThenReportsTheFailure) {
    DamagedSkin skin(GetParam().record());
    if (GetParam().failingPictureExtracted) skin.bmps.push_back(GetParam().record().bmp);
    const std::string folder = skin.dir.file("out");
    auto outcome = runGcftool({"extract", skin.path, folder});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, GetParam().message);
    EXPECT_EQ(outcome.out, std::to_string(skin.bmps.size()) + " pictures extracted to " + folder + "\n");
    std::vector<std::string> names;
    for (size_t i = 0; i < skin.bmps.size(); ++i) names.push_back(skin::DisplayName(i) + ".bmp");
    EXPECT_EQ(testsupport::listing(folder), names);
    for (size_t i = 0; i < skin.bmps.size(); ++i)
        EXPECT_EQ(testsupport::readFile(folder + "/" + names[i]), skin.bmps[i]) << i;
}

TEST_P(GcftoolDamaged, InfoListsThePicturesReadThenReportsTheFailure) {
    DamagedSkin skin(GetParam().record());
    auto text = runGcftool({"info", skin.path});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_EQ(text.err, GetParam().message);
    EXPECT_NE(text.out.find("Pictures: 4\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("\nImg-2 "), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find("Img-3"), std::string::npos) << text.out;

    auto json = runGcftool({"info", skin.path, "--json"});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_EQ(json.err, GetParam().message);
    const nlohmann::json info = nlohmann::json::parse(json.out);
    EXPECT_EQ(info.at("pictures").get<int>(), 4);
    EXPECT_EQ(info.at("complete"), false);
    EXPECT_EQ(info.at("error").get<std::string>() + "\n", GetParam().message);
    const auto& entries = info.at("entries");
    ASSERT_EQ(entries.size(), 2u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].at("name"), skin::DisplayName(i));
        EXPECT_EQ(entries[i].at("length").get<uint64_t>(), skin.bmps[i].size());
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, GcftoolDamaged, ::testing::ValuesIn(kDamage),
                         [](const auto& param) { return param.param.name; });

// Extraction makes its folder all the same, as the window's does.
TEST(GcftoolDamagedTest, HeaderCutShortListsNothing) {
    testsupport::TempDir dir;
    const std::string path = dir.file("cut.gcf");
    Bytes header = testsupport::SkinBuilder().build().bytes;
    header.resize(30);  // the picture count is there, the object count is not
    testsupport::writeFile(path, header);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"info", path}, {"info", path, "--json"}, {"extract", path, dir.file("cut")}}) {
        auto outcome = runGcftool(arguments);
        EXPECT_EQ(outcome.exitCode, 1) << arguments[0];
        EXPECT_EQ(outcome.err, "Stream read error: the file holds 30 bytes, fewer than the 44-byte header\n")
            << arguments[0];
        if (arguments.back() == "--json") {
            // An object all the same, with nothing to count.
            const nlohmann::json info = nlohmann::json::parse(outcome.out);
            EXPECT_EQ(info.at("size"), 30);
            EXPECT_EQ(info.at("pictures"), nullptr);
            EXPECT_EQ(info.at("complete"), false);
            continue;
        }
        EXPECT_EQ(outcome.out, arguments[0] == "extract" ? "0 pictures extracted to " + dir.file("cut") + "\n" : "")
            << arguments[0];
    }
    EXPECT_TRUE(std::filesystem::is_directory(skin::PathFromUtf8(dir.file("cut"))));
    EXPECT_TRUE(testsupport::listing(dir.file("cut")).empty());
}

TEST(GcftoolDamagedTest, SharedRecordsAreExtractedOncePerPicture) {
    testsupport::TempDir dir;
    const Bytes bmp = makeBmp({.width = 4, .height = 3, .bitsPerPixel = 16, .seed = 7});
    testsupport::SkinBuilder b;
    const size_t record = b.addRecord({.bmp = bmp, .width = 4, .height = 3});
    b.addEntry(record).addEntry(record).addEntry(record);
    const std::string path = b.build().writeTo(dir.file("same.gcf"));
    auto outcome = runGcftool({"extract", path, dir.file("same")});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(testsupport::readFile(dir.file("same/Img-" + std::to_string(i + 1) + ".bmp")), bmp) << i;
}

}  // namespace
