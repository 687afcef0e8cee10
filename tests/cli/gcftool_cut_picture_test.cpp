// gcftool save --replace takes a picture file only when it is whole: BMP
// suite files cut short are refused, the message naming the file and what is
// missing, and nothing is written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_gcftool.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

using clitest::runGcftool;

struct CutCase {
    const char* name;
    const char* file;     // in the BMP suite
    long keep;            // bytes kept: from the start, or (0 and below) the size less that many
    const char* missing;  // what the message says is missing; none for a whole file
};

class GcftoolCutPicture : public ::testing::TestWithParam<CutCase> {};

TEST_P(GcftoolCutPicture, SaveReplaceRefusesAFileCutShort) {
    const CutCase& c = GetParam();
    testsupport::TempDir dir;
    testsupport::SkinBuilder builder;
    builder.addPicture({.width = 3, .height = 2}).addPicture({.width = 4, .height = 2, .bitsPerPixel = 8});
    const std::string skin = builder.build().writeTo(dir.file("night.gcf"));
    std::vector<unsigned char> bytes = testsupport::readFile(std::string(ZORM_BMPSUITE_DIR) + "/" + c.file);
    bytes.resize(static_cast<size_t>(c.keep > 0 ? c.keep : static_cast<long>(bytes.size()) + c.keep));
    const std::string cut = dir.file("cut.bmp");
    testsupport::writeFile(cut, bytes);
    const std::string out = dir.file("out.gcf");

    const clitest::Outcome outcome = runGcftool({"save", skin, out, "--replace", "2=" + cut});
    if (c.missing == nullptr) {
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(outcome.out, out + " written with 2 pictures, 1 replaced\n");
        return;
    }
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err, "Stream read error: " + cut + ": the file is cut short (" + c.missing + ")\n");
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(std::filesystem::exists(out));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Suite, GcftoolCutPicture, ::testing::Values(
    CutCase{"rgb24_whole", "g/rgb24.bmp", 0, nullptr},
    CutCase{"rgb24_headers_only", "g/rgb24.bmp", 54, "0 of 24576 bytes of pixel rows"},
    CutCase{"rgb24_one_byte_short", "g/rgb24.bmp", -1, "24575 of 24576 bytes of pixel rows"},
    CutCase{"pal8os2_half", "g/pal8os2.bmp", 4890, "4096 of 8192 bytes of pixel rows"},
    CutCase{"pal8rle_whole", "g/pal8rle.bmp", 0, nullptr},
    CutCase{"pal8rle_without_its_end", "g/pal8rle.bmp", -2, "its RLE data ends before the end of the bitmap"},
    CutCase{"shortfile", "b/shortfile.bmp", 0, "211 of 1024 bytes of pixel rows"}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

}  // namespace
