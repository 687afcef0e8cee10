// Every refusal names the file and the reason: the window's text first, as
// it stands, then the file and why. What may become a picture is a whole,
// regular, non-empty file; anything else is refused at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "run_gcftool.h"
#include "skin/utf8_path.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using clitest::runGcftool;
using Bytes = std::vector<unsigned char>;

class GcftoolRefusal : public testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(ZORM_SAMPLE_SKIN, skin::PathFromUtf8(skinPath));
        testsupport::writeFile(empty, {});
        testsupport::writeFile(good, testsupport::makeBmp({.width = 4, .height = 4}));
        Bytes jpeg = testsupport::makeBmp({.width = 4, .height = 4});
        jpeg[30] = 4;  // the compression field: JPEG
        testsupport::writeFile(unsupported, jpeg);
        fs::create_directory(skin::PathFromUtf8(folder));
    }

    std::string substitute(std::string a) const {
        const std::vector<std::pair<std::string, std::string>> keys = {{"%skin", skinPath}, {"%empty", empty},
                                                                       {"%good", good},     {"%jpeg", unsupported},
                                                                       {"%folder", folder}, {"%out", out}};
        for (const auto& [key, value] : keys) {
            if (const size_t at = a.find(key); at != std::string::npos) a.replace(at, key.size(), value);
        }
        return a;
    }

    testsupport::TempDir dir;
    std::string skinPath = dir.file("sample.gcf");
    std::string empty = dir.file("empty.bmp");
    std::string good = dir.file("good.bmp");
    std::string unsupported = dir.file("jpeg.bmp");
    std::string folder = dir.file("folder");
    std::string out = dir.file("out.gcf");
};

struct RefusalCase {
    const char* name;
    std::vector<std::string> arguments;  // %skin, %empty, %good, %jpeg, %folder, %out
    std::string stderrIs;                // the same keys
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class GcftoolRefuses : public GcftoolRefusal, public testing::WithParamInterface<RefusalCase> {};

TEST_P(GcftoolRefuses, NamingTheFileAndTheReason) {
    std::vector<std::string> arguments;
    for (const std::string& a : GetParam().arguments) arguments.push_back(substitute(a));
    const auto outcome = runGcftool(arguments);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.out;
    EXPECT_EQ(outcome.err, substitute(GetParam().stderrIs));
    EXPECT_FALSE(fs::exists(skin::PathFromUtf8(out))) << "a refused save wrote OUT";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, GcftoolRefuses, testing::Values(
    // An empty picture saved into a skin leaves its place on the screen blank.
    RefusalCase{"empty_replacement", {"save", "%skin", "%out", "--replace", "2=%empty"},
                "Bitmap image is not valid: %empty: the file is empty\n"},
    RefusalCase{"the_invalid_one_of_several", {"save", "%skin", "%out", "--replace", "1=%good", "--replace", "2=%jpeg"},
                "Bitmap image is not valid: %jpeg: its kind of BMP is not supported\n"},
    RefusalCase{"folder_as_replacement", {"save", "%skin", "%out", "--replace", "2=%folder"},
                "Cannot open file %folder: it is a folder\n"},
    RefusalCase{"folder_as_out", {"save", "%skin", "%folder"}, "Cannot create file %folder: it is a folder\n"},
    RefusalCase{"folder_as_out_with_a_slash", {"save", "%skin", "%folder/"},
                "Cannot create file %folder/: it is a folder\n"}),
    [](const testing::TestParamInfo<RefusalCase>& param) { return std::string(param.param.name); });
// clang-format on

// A skin cut short: info and save name the record and the byte as verify does.
TEST_F(GcftoolRefusal, SkinCutShortNamesTheRecordAsVerifyDoes) {
    Bytes bytes = testsupport::readFile(skinPath);
    bytes.resize(1000);
    const std::string cut = dir.file("cut.gcf");
    testsupport::writeFile(cut, bytes);

    const auto verify = runGcftool({"verify", cut});
    ASSERT_EQ(verify.exitCode, 1);
    const std::string firstFinding = verify.out.substr(0, verify.out.find('\n'));
    ASSERT_EQ(firstFinding.rfind("Img-1: record at ", 0), 0u) << verify.out;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"info", cut}, {"save", cut, out}, {"extract", cut, dir.file("pictures")}}) {
        SCOPED_TRACE(arguments[0]);
        const auto outcome = runGcftool(arguments);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, "Stream read error: " + firstFinding + "\n");
    }
}

// Every file info could open gets its JSON object, the empty and the tiny too.
TEST_F(GcftoolRefusal, InfoJsonPrintsAnObjectForEveryFileOpened) {
    const std::string tiny = dir.file("tiny.gcf");
    testsupport::writeFile(tiny, Bytes(20, 0));
    for (const auto& [file, size, error] : std::vector<std::tuple<std::string, int, std::string>>{
             {empty, 0, "Stream read error: the file is empty"},
             {tiny, 20, "Stream read error: the file holds 20 bytes, fewer than the 44-byte header"}}) {
        SCOPED_TRACE(file);
        const auto outcome = runGcftool({"info", file, "--json"});
        EXPECT_EQ(outcome.exitCode, 1);
        ASSERT_FALSE(outcome.out.empty()) << "no JSON object";
        const nlohmann::json info = nlohmann::json::parse(outcome.out);
        EXPECT_EQ(info.at("size"), size);
        EXPECT_EQ(info.at("objects"), nullptr);
        EXPECT_EQ(info.at("pictures"), nullptr);
        EXPECT_EQ(info.at("entries"), nlohmann::json::array());
        EXPECT_EQ(info.at("complete"), false);
        EXPECT_EQ(info.at("error"), error);
    }
}

// One picture is "1 picture".
TEST_F(GcftoolRefusal, CountsOfOneAreSingular) {
    const std::string one =
        testsupport::SkinBuilder().addPicture({.width = 2, .height = 2}).build().writeTo(dir.file("one.gcf"));
    const std::string pictures = dir.file("pictures");
    const auto extracted = runGcftool({"extract", one, pictures});
    EXPECT_EQ(extracted.exitCode, 0) << extracted.err;
    EXPECT_EQ(extracted.out, "1 picture extracted to " + pictures + "\n");
    const auto exported = runGcftool({"export", one, pictures});
    EXPECT_EQ(exported.out, "1 picture exported to " + pictures + "\n");
    const auto saved = runGcftool({"save", one, out});
    EXPECT_EQ(saved.out, out + " written with 1 picture, 0 replaced\n");
}

#ifndef _WIN32
// A named pipe with no writer would block the first read for ever; it is
// refused when opened, as SKIN and as a replacement, and a link loop read
// says so; a link loop at OUT's name is a link like any other there, replaced
// by the new skin.
TEST_F(GcftoolRefusal, NamedPipesAndLinkLoopsAreRefusedAtOnce) {
    const std::string pipe = dir.file("pipe.gcf");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string loop = dir.file("loop.gcf");
    fs::create_symlink("loop2.gcf", loop);
    fs::create_symlink("loop.gcf", dir.file("loop2.gcf"));
    const std::string pipeRefused = "Cannot open file " + pipe + ": it is a named pipe, not a file\n";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"info", pipe}, pipeRefused},
        {{"info", pipe, "--json"}, pipeRefused},
        {{"verify", pipe}, pipeRefused},
        {{"extract", pipe, dir.file("pictures")}, pipeRefused},
        {{"save", skinPath, out, "--replace", "2=" + pipe}, pipeRefused},
        {{"info", loop}, "Cannot open file " + loop + ": too many levels of links\n"},
    };
    for (const auto& [arguments, err] : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const auto outcome = runGcftool(arguments);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, err);
        EXPECT_EQ(outcome.out, "");
    }
    const auto saved = runGcftool({"save", skinPath, loop});
    EXPECT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(loop)));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.file("loop2.gcf"))));
}
#endif

}  // namespace
