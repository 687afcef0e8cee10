// gcftool extract and the window's Extract All Images write the same folder
// from every skin of one table, sound or damaged: the same files, byte for
// byte, and the folder itself even when no picture comes before the failure.
// The window's flow runs through the window library with scripted dialogs;
// gcftool runs as the built program.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "run_gcftool.h"
#include "skin/bmp_fields.h"
#include "skin/byte_stream.h"
#include "skin/record_scan.h"
#include "skin/utf8_path.h"
#include "skin_png/png_codec.h"
#include "support/skin_builder.h"
#include "support/test_support.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::BmpSpec;
using testsupport::makeBmp;
using testsupport::RecordSpec;
using testsupport::SkinBuilder;
using Bytes = std::vector<unsigned char>;

Bytes sample() { return testsupport::readFile(ZORM_SAMPLE_SKIN); }
Bytes fuzzSeed(const std::string& name) { return testsupport::readFile(std::string(ZORM_FUZZ_DIR) + "/" + name); }

// The sample cut where the file position of its record of picture index
// plus extra lies.
Bytes sampleCutInRecord(size_t index, uint64_t extra) {
    skin::SkinScan scan;
    EXPECT_EQ(skin::ScanSkin(scan, ZORM_SAMPLE_SKIN), skin::LoadResult::Loaded);
    Bytes bytes = sample();
    bytes.resize(skin::RecordPosition(scan.head.dataStart, scan.entries.at(index).recordOffset) + extra);
    return bytes;
}

Bytes notABmp() {
    Bytes b = makeBmp({.width = 4, .height = 4, .seed = 5});
    b[skin::bmp::kSignatureField + 1] = 'X';
    return b;
}

// Two sound pictures, the second listed twice, then damaged, then one more
// picture that a load never reaches.
Bytes damagedThird(const RecordSpec& damaged) {
    SkinBuilder b;
    b.objects(2);
    b.addPicture(BmpSpec{.width = 3, .height = 2, .extraBytes = 3, .seed = 1});
    const size_t second = b.addRecord({.bmp = makeBmp({.width = 5, .height = 4, .bitsPerPixel = 8, .seed = 2})});
    b.addEntry(second).addEntry(second);
    b.addEntry(b.addRecord(damaged));
    b.addPicture(BmpSpec{.width = 2, .height = 2, .bitsPerPixel = 32, .seed = 4});
    return b.build().bytes;
}

struct SkinCase {
    std::string name;
    Bytes (*bytes)();  // built per test: GCC 12 misjudges static vectors in a table
    size_t files;      // both front ends write this many files (and always the folder)
    bool damaged;      // the load fails or is refused: gcftool ends with status 1
    // The window's Open loaded nothing (the file is refused before its first
    // picture), so the window is left as before it: no skin to extract from.
    bool windowLoadsNothing = false;
};

// clang-format off
const SkinCase kSkins[] = {
    {.name = "sound_with_a_shared_record", .bytes = [] { return damagedThird({.bmp = makeBmp({.seed = 3})}); },
     .files = 5, .damaged = false},
    {.name = "empty_file", .bytes = [] { return Bytes{}; }, .files = 0, .damaged = true, .windowLoadsNothing = true},
    {.name = "header_cut_short", .bytes = [] { Bytes b = sample(); b.resize(30); return b; },
     .files = 0, .damaged = true, .windowLoadsNothing = true},
    {.name = "too_many_pictures", .bytes = [] { return SkinBuilder().pictureCountField(4097).build().bytes; },
     .files = 0, .damaged = true, .windowLoadsNothing = true},
    {.name = "a_png_named_gcf",
     .bytes = [] { return skinpng::EncodePng({.width = 3, .height = 3, .pixels = std::vector<uint32_t>(9, 0xFF102030u)}); },
     .files = 0, .damaged = true, .windowLoadsNothing = true},
    {.name = "sample_cut_in_the_directory", .bytes = [] { Bytes b = sample(); b.resize(130); return b; },
     .files = 0, .damaged = true},
    {.name = "sample_cut_in_a_record_header", .bytes = [] { return sampleCutInRecord(6, 5); },
     .files = 6, .damaged = true},
    {.name = "sample_cut_in_a_bmp", .bytes = [] { return sampleCutInRecord(6, 2000); },
     .files = 6, .damaged = true},
    {.name = "sample_cut_in_the_first_picture", .bytes = [] { return sampleCutInRecord(0, 100000); },
     .files = 0, .damaged = true},
    {.name = "first_picture_not_a_bmp",
     .bytes = [] {
         SkinBuilder b;
         b.addEntry(b.addRecord({.bmp = notABmp(), .width = 4, .height = 4}));
         b.addPicture({});
         return b.build().bytes;
     },
     .files = 1, .damaged = true},
    {.name = "not_a_bmp", .bytes = [] { return damagedThird({.bmp = notABmp(), .width = 4, .height = 4}); },
     .files = 4, .damaged = true},
    {.name = "two_planes",
     .bytes = [] {
         Bytes bmp = makeBmp({.seed = 6});
         skin::storeU16LE(bmp.data() + skin::bmp::kPlanesField, 2);
         return damagedThird({.bmp = bmp, .width = 2, .height = 2});
     },
     .files = 4, .damaged = true},
    {.name = "rows_missing",
     .bytes = [] { return damagedThird({.bmp = makeBmp({.width = 6, .height = 4, .missingBytes = 7}), .width = 6, .height = 4}); },
     .files = 4, .damaged = true},
    {.name = "record_runs_past_the_end",
     .bytes = [] { return damagedThird({.bmp = makeBmp({}), .width = 2, .height = 2, .lengthField = 0x00FFFFFF}); },
     .files = 3, .damaged = true},
    {.name = "record_length_3",
     .bytes = [] { return damagedThird({.bmp = makeBmp({}), .width = 2, .height = 2, .lengthField = 3}); },
     .files = 3, .damaged = true},
    {.name = "record_length_4_stores_no_image",
     .bytes = [] { return damagedThird({.bmp = makeBmp({}), .width = 2, .height = 2, .lengthField = 4}); },
     .files = 5, .damaged = false},
    {.name = "record_offset_past_the_end",
     .bytes = [] {
         SkinBuilder b;
         b.addPicture({});
         b.addRawEntry(0x7FFFFFF0);
         b.addPicture({});
         return b.build().bytes;
     },
     .files = 1, .damaged = true},
    // Fuzz seeds of the load. In the first, the load refuses Img-2 by its
    // bound on the bytes all records may hold together, not for a short read:
    // its record reads whole, and both write it.
    {.name = "records_overlapping_beyond_the_file",
     .bytes = [] { return fuzzSeed("corpus/load_skin/huge_skin_overlapping_records.gcf"); }, .files = 2, .damaged = true},
    {.name = "data_start_past_the_end", .bytes = [] { return fuzzSeed("corpus/load_skin/huge_skin_data_start.gcf"); },
     .files = 0, .damaged = true},
    {.name = "directory_past_the_end",
     .bytes = [] { return fuzzSeed("corpus/load_skin/huge_skin_object_count_65535.gcf"); }, .files = 0, .damaged = true, .windowLoadsNothing = true},
    {.name = "picture_count_4096_of_one",
     .bytes = [] { return fuzzSeed("corpus/load_skin/huge_skin_picture_count_4096.gcf"); }, .files = 2, .damaged = true},
    {.name = "picture_count_65535",
     .bytes = [] { return fuzzSeed("corpus/load_skin/huge_skin_picture_count_65535.gcf"); }, .files = 0, .damaged = true, .windowLoadsNothing = true},
    {.name = "record_length_huge", .bytes = [] { return fuzzSeed("corpus/load_skin/huge_skin_record_length.gcf"); },
     .files = 0, .damaged = true},
    {.name = "claims_8192_square", .bytes = [] { return fuzzSeed("corpus/load_skin/huge_skin_claims_8192_square.gcf"); },
     .files = 1, .damaged = false},
    {.name = "pixel_offset_14_rows_missing",
     .bytes = [] { return fuzzSeed("regressions/load_skin/pixel_offset_14_rows_missing_saves_26mb.bin"); },
     .files = 1, .damaged = true},
    {.name = "top_down_picture",
     .bytes = [] { return fuzzSeed("regressions/load_skin/top_down_picture_saved_does_not_reload.bin"); },
     .files = 1, .damaged = true},
};
// clang-format on

void PrintTo(const SkinCase& c, std::ostream* out) { *out << c.name; }

// Every file of folder with its bytes; nullopt when there is no folder.
std::optional<std::map<std::string, Bytes>> contents(const fs::path& folder) {
    if (!fs::exists(folder)) return std::nullopt;
    std::map<std::string, Bytes> files;
    for (const std::string& name : testsupport::listing(folder))
        files[name] = testsupport::readFile(skin::Utf8FromPath(folder / skin::PathFromUtf8(name)));
    return files;
}

class ExtractFrontEnds : public ::testing::TestWithParam<SkinCase> {};

TEST_P(ExtractFrontEnds, GcftoolWritesWhatTheWindowWrites) {
    const Bytes skin = GetParam().bytes();

    // The window: open the skin (a failed load is shown), then Extract All
    // Images, answered Yes. The folder is the one named after the skin.
    windowtest::WindowFixture window;
    window.openPath(window.write("night.gcf", skin));
    window.ui.yesNoAnswers.push_back(true);
    window.manager.runMenuItem("ExtractAllBMP", window::Activation::Shortcut);
    const auto byWindow = contents(skin::PathFromUtf8(window.path("night")));

    // gcftool, on the same bytes under the same name, into its default folder.
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("night.gcf"), skin);
    const clitest::Outcome outcome = clitest::runGcftool({"extract", dir.file("night.gcf")});
    EXPECT_EQ(outcome.exitCode, GetParam().damaged ? 1 : 0) << outcome.err;
    const auto byGcftool = contents(skin::PathFromUtf8(dir.file("night")));

    if (GetParam().windowLoadsNothing) {
        // Extract All Images is disabled: no question, no folder; gcftool
        // refuses the skin before its first picture and writes no file.
        EXPECT_FALSE(window.ui.scriptFinished());
        EXPECT_FALSE(byWindow) << "the window made a folder";
        EXPECT_TRUE(!byGcftool || byGcftool->empty()) << "gcftool wrote files";
        return;
    }
    EXPECT_TRUE(window.ui.scriptFinished());
    ASSERT_TRUE(byWindow) << "the window made no folder";
    ASSERT_TRUE(byGcftool) << "gcftool made no folder";
    EXPECT_EQ(byWindow->size(), GetParam().files);
    for (const auto& [name, bytes] : *byWindow) {
        const auto other = byGcftool->find(name);
        if (other == byGcftool->end()) {
            ADD_FAILURE() << name << " written by the window only";
            continue;
        }
        EXPECT_TRUE(other->second == bytes)
            << name << " differs: window " << bytes.size() << " bytes, gcftool " << other->second.size() << " bytes";
    }
    for (const auto& [name, bytes] : *byGcftool)
        EXPECT_TRUE(byWindow->count(name)) << name << " written by gcftool only";
}

INSTANTIATE_TEST_SUITE_P(Skins, ExtractFrontEnds, ::testing::ValuesIn(kSkins),
                         [](const auto& param) { return param.param.name; });

}  // namespace
