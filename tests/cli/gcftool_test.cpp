// gcftool end to end: info, extract and save on skins built in code, and the
// exit status and messages of every kind of failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <utility>

#include "run_gcftool.h"
#include "skin/bitmap.h"
#include "skin/byte_stream.h"
#include "skin/picture_table.h"
#include "skin/utf8_path.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

using clitest::runGcftool;
using testsupport::BmpSpec;
using testsupport::makeBmp;

// Three pictures in three formats behind two objects; the third record's
// width and height fields disagree with its BMP, as the loader allows.
struct ThreePictureSkin {
    // Tests put their own inputs and results in this folder too, beside night.gcf, so a new test
    // must pick names that do not collide with it.
    testsupport::TempDir dir;
    // The original bytes stay here after the skin is built, because tests compare them with what
    // extract writes and use their sizes as the expected lengths. Size, depth and seed all differ,
    // so two pictures swapped by mistake cannot pass as each other.
    std::vector<std::vector<unsigned char>> bmps{makeBmp({.width = 3, .height = 2, .bitsPerPixel = 24, .seed = 1}),
                                                 makeBmp({.width = 5, .height = 4, .bitsPerPixel = 8, .seed = 2}),
                                                 makeBmp({.width = 2, .height = 2, .bitsPerPixel = 32, .seed = 3})};
    std::string path;

    // Record and directory entry are added as a pair on each pass, so bmps[i], record i and entry
    // i all mean the same picture; the tests index by that.
    ThreePictureSkin() {
        testsupport::SkinBuilder b;
        b.objects(2);
        // The last pair is the deliberate mismatch: its BMP is 2 x 2, its record says 9 x 7.
        // Whatever prints 9 x 7 has read the record's fields and not the image.
        const uint16_t dims[3][2] = {{3, 2}, {5, 4}, {9, 7}};
        for (size_t i = 0; i < bmps.size(); ++i) {
            testsupport::RecordSpec r;
            // A copy and not a move: bmps must keep its bytes for later comparisons.
            r.bmp = bmps[i];
            r.width = dims[i][0];
            r.height = dims[i][1];
            b.addEntry(b.addRecord(std::move(r)));
        }
        path = b.build().writeTo(dir.file("night.gcf"));
    }
};

// Runs info on a skin that must load and returns the parsed object. The checks are EXPECT because
// ASSERT needs a function returning void. If the run prints no JSON, parse throws, and the calling
// test still fails.
nlohmann::json infoJson(const std::string& skin) {
    auto outcome = runGcftool({"info", skin, "--json"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");  // no progress bar when standard error is not a terminal
    return nlohmann::json::parse(outcome.out);
}

TEST(GcftoolInfo, JsonHoldsTheSummaryAndEveryPicture) {
    ThreePictureSkin skin;
    const nlohmann::json info = infoJson(skin.path);

    // Closes the set of keys: complete, size, objects, pictures and entries, and nothing more. A
    // key added to the output has to be added here as well.
    EXPECT_EQ(info.size(), 5u);
    EXPECT_EQ(info.at("complete"), true);
    EXPECT_EQ(info.at("size").get<uint64_t>(), std::filesystem::file_size(skin.path));
    EXPECT_EQ(info.at("objects").get<int>(), 2);
    EXPECT_EQ(info.at("pictures").get<int>(), 3);
    const auto& entries = info.at("entries");
    ASSERT_EQ(entries.size(), 3u);
    // The same numbers as in the records, so the third picture is expected as 9 x 7 although its
    // BMP is 2 x 2.
    const int dims[3][2] = {{3, 2}, {5, 4}, {9, 7}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& e = entries[i];
        // The five are name, id, length, width and height, each checked below.
        EXPECT_EQ(e.size(), 5u);
        EXPECT_EQ(e.at("name"), skin::DisplayName(i));
        EXPECT_EQ(e.at("id"), skin::FormatPictureId(testsupport::testId(i)));
        // The length is that of the stored BMP alone, without the fields the record puts around
        // it.
        EXPECT_EQ(e.at("length").get<uint64_t>(), skin.bmps[i].size());
        EXPECT_EQ(e.at("width").get<int>(), dims[i][0]);
        EXPECT_EQ(e.at("height").get<int>(), dims[i][1]);
    }
}

TEST(GcftoolInfo, TextListsThePicturesInTableOrder) {
    ThreePictureSkin skin;
    auto outcome = runGcftool({"info", skin.path});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::string size = std::to_string(std::filesystem::file_size(skin.path));
    // One search over three joined lines checks their order and that nothing stands between them,
    // not just that each is present.
    EXPECT_NE(outcome.out.find("Size:     " + size + " bytes\nObjects:  2\nPictures: 3\n"), std::string::npos)
        << outcome.out;
    // Each name must be found further on than the one before, which proves table order. Starting
    // from 0 also demands some text ahead of the first name; the summary provides it.
    size_t previous = 0;
    for (size_t i = 0; i < 3; ++i) {
        // The space after the name keeps a short name from matching the start of a longer one, as
        // Img-1 would in Img-10.
        const size_t at = outcome.out.find(skin::DisplayName(i) + " ");
        ASSERT_NE(at, std::string::npos) << outcome.out;
        EXPECT_GT(at, previous);
        previous = at;
        // Cut out the single line, so that an id or length printed for another picture cannot
        // satisfy the checks below.
        const std::string line = outcome.out.substr(at, outcome.out.find('\n', at) - at);
        EXPECT_NE(line.find(skin::FormatPictureId(testsupport::testId(i))), std::string::npos) << line;
        // Spaces on both sides make the number match as a whole column and not as digits inside a
        // larger number.
        const std::string length = ' ' + std::to_string(skin.bmps[i].size()) + ' ';
        EXPECT_NE(line.find(length), std::string::npos) << line;
    }
    // The line break pins the dimensions as the last column; 9 x 7 can only come from the third
    // record's fields.
    EXPECT_NE(outcome.out.find("9 x 7\n"), std::string::npos);
}

TEST(GcftoolExtract, WritesEveryStoredImageByteForByte) {
    ThreePictureSkin skin;
    const std::string folder = skin.dir.file("out");
    auto outcome = runGcftool({"extract", skin.path, folder});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    for (size_t i = 0; i < skin.bmps.size(); ++i)
        EXPECT_EQ(testsupport::readFile(folder + "/" + skin::DisplayName(i) + ".bmp"), skin.bmps[i]) << i;
    // A default-constructed directory_iterator marks the end, so this counts the folder's items:
    // three pictures and nothing besides.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3);
}

// With no folder argument, night.gcf yields the folder night in the same directory. One picture
// from the middle is enough here, as the test above compares them all.
TEST(GcftoolExtract, DefaultFolderIsNamedAfterTheSkin) {
    ThreePictureSkin skin;
    auto outcome = runGcftool({"extract", skin.path});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(testsupport::readFile(skin.dir.file("night/Img-2.bmp")), skin.bmps[1]);
}

// Both write through one folder rule: every missing level is made.
TEST(GcftoolExtract, ExtractAndExportMakeEveryMissingLevel) {
    ThreePictureSkin skin;
    // The command serves three uses: the argument, the folder's first level, and the verb in the
    // message, where adding "ed" gives "extracted" and "exported".
    for (const auto& [command, extension] :
         {std::pair<std::string, std::string>{"extract", ".bmp"}, {"export", ".png"}}) {
        // Three levels are missing each time, for example extract, deep and two. Each command has
        // its own root, so export cannot profit from folders that extract has already made.
        const std::string folder = skin.dir.file(command + "/deep/two");
        auto outcome = runGcftool({command, skin.path, folder});
        ASSERT_EQ(outcome.exitCode, 0) << command << ": " << outcome.err;
        EXPECT_EQ(outcome.out, "3 pictures " + command + "ed to " + folder + "\n");
        EXPECT_EQ(testsupport::listing(skin::PathFromUtf8(folder)),
                  (std::vector<std::string>{"Img-1" + extension, "Img-2" + extension, "Img-3" + extension}))
            << command;
    }
    // Only extract can be compared with the stored bytes; export writes PNG files.
    EXPECT_EQ(testsupport::readFile(skin.dir.file("extract/deep/two/Img-3.bmp")), skin.bmps[2]);
}

TEST(GcftoolSave, ReplacedPicturesTakeTheirFilesDimensionsAndLength) {
    ThreePictureSkin skin;
    // One picture grows and one shrinks, in depths the skin does not hold yet, so neither size nor
    // format can be left over from the old records.
    const auto wide = makeBmp({.width = 11, .height = 3, .bitsPerPixel = 16, .seed = 9});
    const auto tiny = makeBmp({.width = 1, .height = 1, .bitsPerPixel = 1, .seed = 7});
    testsupport::writeFile(skin.dir.file("wide.bmp"), wide);
    testsupport::writeFile(skin.dir.file("tiny.bmp"), tiny);
    const std::string target = skin.dir.file("night_new.gcf");

    // Both spellings of the option are used: value as a separate argument, and value after an
    // equals sign. In the second, the first equals sign ends the option's name and the next one
    // parts number 3 from its file.
    auto outcome = runGcftool({"save", skin.path, target, "--replace", "1=" + skin.dir.file("wide.bmp"),
                               "--replace=3=" + skin.dir.file("tiny.bmp")});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;

    // The source is read after the save, so it must still load whole by then.
    const nlohmann::json before = infoJson(skin.path), after = infoJson(target);
    const auto& e = after.at("entries");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].at("width"), 11);
    EXPECT_EQ(e[0].at("height"), 3);
    EXPECT_EQ(e[0].at("length").get<uint64_t>(), wide.size());
    // Picture 2 was not replaced, so its entry must match in every key.
    EXPECT_EQ(e[1], before.at("entries")[1]);
    // The old record said 9 x 7 over a 2 x 2 image; 1 x 1 shows that the fields are written anew
    // from the replacing file.
    EXPECT_EQ(e[2].at("width"), 1);
    EXPECT_EQ(e[2].at("height"), 1);
    EXPECT_EQ(e[2].at("length").get<uint64_t>(), tiny.size());
    // A replacement changes the image but keeps the picture's id.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(e[i].at("id"), before.at("entries")[i].at("id"));

    // The replaced images are stored as the picture object encodes them.
    auto encoded = [](const std::vector<unsigned char>& bmp) {
        // Going through decode and encode spares the test from assuming that the encoder repeats
        // its input byte for byte. The length checks above do require that the size stays the same
        // for these two files.
        skin::MemoryStream out;
        skin::Bitmap::decode(bmp).encode(out);
        return out.take();
    };
    ASSERT_EQ(runGcftool({"extract", target, skin.dir.file("new")}).exitCode, 0);
    EXPECT_EQ(testsupport::readFile(skin.dir.file("new/Img-1.bmp")), encoded(wide));
    EXPECT_EQ(testsupport::readFile(skin.dir.file("new/Img-3.bmp")), encoded(tiny));
    EXPECT_EQ(runGcftool({"verify", target}).out, "OK\n");
}

// ---- exit status and messages ----

struct FailureCase {
    // Also becomes the test's name through the lambda at the end, so it must be unique and hold
    // only letters, digits and underscores.
    std::string name;
    std::vector<std::string> arguments;  // SKIN, OUT, DIR stand for paths of the test
    // 2 for a command line that is wrong, 1 for a file that cannot be read, used or written.
    int exitCode;
    // Only the start is compared, so a text ending in ": " leaves the system's own reason open,
    // while one ending in a line break fixes the whole first line.
    std::string stderrStart;  // with the same stand-ins
};

class GcftoolFailure : public ::testing::TestWithParam<FailureCase> {};

// Each case gets a fresh folder with every file any case may name, runs gcftool once, and compares
// status and start of the message. A new case that needs another input adds it here, not in the
// table.
TEST_P(GcftoolFailure, ExitsWithItsStatusAndMessage) {
    ThreePictureSkin skin;
    // Exists but is no BMP. Cases with a wrong option name it too and still expect status 2, so
    // the complaint about the option must win over the one about the picture.
    testsupport::writeFile(skin.dir.file("not.bmp"), {'B', 'X', 0, 0});
    testsupport::SkinBuilder tooMany;
    // One above the limit of 4096. This file is far too small for so many entries, and the
    // expected message then adds "not a skin file"; the larger one below gets the message without
    // it.
    tooMany.pictureCountField(4097);
    tooMany.build().writeTo(skin.dir.file("many.gcf"));
    // Large enough to hold the directory its count claims.
    tooMany.trailing(std::vector<unsigned char>(20 * 4097));
    // The builder still carries the count of 4097, now followed by 20 * 4097 = 81940 bytes of
    // room.
    tooMany.build().writeTo(skin.dir.file("many-large.gcf"));
    testsupport::writeFile(skin.dir.file("empty.gcf"), {});
    testsupport::RecordSpec cut;
    cut.bmp = makeBmp({.width = 3, .height = 2, .bitsPerPixel = 24});
    // Claims 4000 bytes in a file of 153. The expected end, 4071, is the record's offset 64 plus
    // 4000 plus 7 bytes of the record's own fields.
    cut.lengthField = 4000;
    testsupport::SkinBuilder shortSkin;
    shortSkin.addEntry(shortSkin.addRecord(std::move(cut)));
    shortSkin.build().writeTo(skin.dir.file("short.gcf"));
    // A plain file where extract_into_a_file asks for a folder.
    testsupport::writeFile(skin.dir.file("blocked"), {1});
    // Only the name says PNG, and in capitals; the expected message shows that the extension is
    // matched whatever its case.
    testsupport::writeFile(skin.dir.file("blocked.PNG"), {1});
    // Longer than a record can hold; sparse, so it costs no disk.
    testsupport::writeFile(skin.dir.file("huge.bmp"), makeBmp({}));
    // Just one byte over the limit, behind a real BMP header, so length is the only ground for
    // refusal.
    std::filesystem::resize_file(skin.dir.file("huge.bmp"), skin::kMaxRecordBmpLength + 1);

    auto expand = [&](std::string s) {
        for (auto [from, to] : {std::pair<std::string, std::string>{"SKIN", skin.path},
                                {"DIR", skin.dir.path().string()},
                                {"OUT", skin.dir.file("out.gcf")}}) {
            for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), to);
        }
        return s;
    };
    std::vector<std::string> arguments;
    for (const auto& a : GetParam().arguments) arguments.push_back(expand(a));

    auto outcome = runGcftool(arguments);
    EXPECT_EQ(outcome.exitCode, GetParam().exitCode) << outcome.err;
    // Windows joins a folder and a file name with a backslash.
    auto sameSeparators = [](std::string s) {
#ifdef _WIN32
        std::replace(s.begin(), s.end(), '\\', '/');
#endif
        return s;
    };
    // rfind with position 0 can match only at the very start, which makes it a prefix test. Both
    // sides are normalised, since the expanded paths may hold backslashes as well.
    EXPECT_EQ(sameSeparators(outcome.err).rfind(sameSeparators(expand(GetParam().stderrStart)), 0), 0u) << outcome.err;
    if (GetParam().exitCode == 2) {
        // The leading line break requires the usage to come after the message, on a line of its
        // own.
        EXPECT_NE(outcome.err.find("\nusage: gcftool "), std::string::npos) << outcome.err;
    }
    // Checked for every case, also those that never name OUT: no failure may leave a new skin
    // behind.
    EXPECT_FALSE(std::filesystem::exists(skin.dir.file("out.gcf")));
}

// The mod pack commands, where the build has them.
#ifdef ZORM_MOD_PACKS
#define kPackCommands ", pack, apply"
#else
// Has to be a string literal in both branches, because the table sets it between two others and
// only adjacent literals are joined into one.
#define kPackCommands ""
#endif

// clang-format off
const FailureCase kFailures[] = {
    {.name = "no_command", .arguments = {},
     .exitCode = 2, .stderrStart = "gcftool: A subcommand is required"},
    {.name = "unknown_command", .arguments = {"frobnicate"},
     .exitCode = 2, .stderrStart = "gcftool: unknown command 'frobnicate'; the commands are info, extract, save, verify, export, import, diff, carry" kPackCommands "\n"},
    {.name = "command_in_capitals", .arguments = {"Info", "SKIN"},
     .exitCode = 2, .stderrStart = "gcftool: unknown command 'Info'; commands are in lower case: info\n"},
    {.name = "skin_before_its_command", .arguments = {"SKIN", "info", "--json"},
     .exitCode = 2, .stderrStart = "gcftool: 'SKIN' is not a command; the command comes first: gcftool info SKIN --json\n"},
    {.name = "skin_without_command", .arguments = {"DIR/night.gcf"},
     .exitCode = 2, .stderrStart = "gcftool: 'DIR/night.gcf' is not a command; the command comes first, as in: gcftool info DIR/night.gcf\n"},
    {.name = "info_without_skin", .arguments = {"info"},
     .exitCode = 2, .stderrStart = "gcftool: "},
    {.name = "save_without_target", .arguments = {"save", "SKIN"},
     .exitCode = 2, .stderrStart = "gcftool: "},
    {.name = "replace_without_number", .arguments = {"save", "SKIN", "OUT", "--replace", "DIR/not.bmp"},
     .exitCode = 2, .stderrStart = "gcftool: --replace expects N=FILE, got"},
    {.name = "replace_number_0", .arguments = {"save", "SKIN", "OUT", "--replace", "0=DIR/not.bmp"},
     .exitCode = 2, .stderrStart = "gcftool: --replace expects a picture number from 1"},
    {.name = "replace_number_not_decimal", .arguments = {"save", "SKIN", "OUT", "--replace", "1x=DIR/not.bmp"},
     .exitCode = 2, .stderrStart = "gcftool: --replace expects a picture number"},
    {.name = "replace_out_of_range", .arguments = {"save", "SKIN", "OUT", "--replace", "4=DIR/not.bmp"},
     .exitCode = 2, .stderrStart = "gcftool: picture 4 is out of range: the skin has 3 pictures"},
    {.name = "replaced_twice", .arguments = {"save", "SKIN", "OUT", "--replace", "2=DIR/not.bmp", "--replace", "02=DIR/none.bmp"},
     .exitCode = 2, .stderrStart = "gcftool: picture 2 is replaced twice: '2=DIR/not.bmp' and '02=DIR/none.bmp'\n"},
    {.name = "skin_missing", .arguments = {"info", "DIR/none.gcf"},
     .exitCode = 1, .stderrStart = "Cannot open file DIR/none.gcf: "},
    {.name = "skin_is_a_folder", .arguments = {"info", "DIR"},
     .exitCode = 1, .stderrStart = "Cannot open file DIR: it is a folder\n"},
    {.name = "verify_a_folder", .arguments = {"verify", "DIR"},
     .exitCode = 1, .stderrStart = "Cannot open file DIR: it is a folder\n"},
    {.name = "skin_is_empty", .arguments = {"info", "DIR/empty.gcf"},
     .exitCode = 1, .stderrStart = "Stream read error: the file is empty\n"},
    {.name = "too_many_pictures", .arguments = {"info", "DIR/many.gcf"},
     .exitCode = 1, .stderrStart = "Skin includes more than 4096 pictures: not a skin file: picture count 4097 is above 4096\n"},
    {.name = "too_many_pictures_in_a_large_file", .arguments = {"extract", "DIR/many-large.gcf", "DIR/pictures"},
     .exitCode = 1, .stderrStart = "Skin includes more than 4096 pictures: picture count 4097 is above 4096\n"},
    {.name = "record_runs_short", .arguments = {"info", "DIR/short.gcf"},
     .exitCode = 1, .stderrStart = "Stream read error: Img-1: record at 64 of length 4000 ends at 4071, past the end "
                                   "of the file (153 bytes)\n"},
    {.name = "replacement_missing", .arguments = {"save", "SKIN", "OUT", "--replace", "1=DIR/none.bmp"},
     .exitCode = 1, .stderrStart = "Cannot open file DIR/none.bmp: "},
    {.name = "replacement_not_a_bmp", .arguments = {"save", "SKIN", "OUT", "--replace", "2=DIR/not.bmp"},
     .exitCode = 1, .stderrStart = "Bitmap image is not valid: DIR/not.bmp: its BMP header is damaged\n"},
    {.name = "replacement_not_a_png", .arguments = {"save", "SKIN", "OUT", "--replace", "2=DIR/blocked.PNG"},
     .exitCode = 1, .stderrStart = "PNG image is not valid"},
    {.name = "replacement_too_large", .arguments = {"save", "SKIN", "OUT", "--replace", "3=DIR/huge.bmp"},
     .exitCode = 1, .stderrStart = "Picture file too large for a skin record: DIR/huge.bmp\n"},
    {.name = "save_over_the_skin", .arguments = {"save", "SKIN", "SKIN"},
     .exitCode = 1, .stderrStart = "Cannot create file SKIN: it is the skin being read\n"},
    {.name = "save_into_a_missing_folder", .arguments = {"save", "SKIN", "DIR/none/out.gcf"},
     .exitCode = 1, .stderrStart = "Cannot create file DIR/none/out.gcf: "},
    {.name = "extract_into_a_file", .arguments = {"extract", "SKIN", "DIR/blocked"},
     .exitCode = 1, .stderrStart = "Cannot create file DIR/blocked/Img-1.bmp: its folder DIR/blocked cannot be made: it is a file, not a folder\n"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Gcftool, GcftoolFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& param) { return param.param.name; });

}  // namespace
