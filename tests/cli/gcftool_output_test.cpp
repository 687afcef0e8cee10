// What gcftool prints never contradicts the disk: the import's JSON plan comes
// before anything is written and is valid JSON whatever the file names, and a
// failure after OUT was written says that it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "run_gcftool.h"
#include "skin/utf8_path.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using clitest::runGcftool;

class GcftoolOutput : public testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(ZORM_SAMPLE_SKIN, skin::PathFromUtf8(skinPath));
        ASSERT_EQ(runGcftool({"extract", skinPath, folder}).exitCode, 0);
        // One picture edited: Img-2 takes Img-6's file, so the import replaces it.
        testsupport::writeFile(folder + "/Img-2.bmp", testsupport::readFile(folder + "/Img-6.bmp"));
    }

    testsupport::TempDir dir;
    std::string skinPath = dir.file("sample.gcf");
    std::string folder = dir.file("pictures");
};

TEST_F(GcftoolOutput, ImportJsonIsThePlanPrintedBeforeTheWrite) {
    // OUT cannot be created: the plan is out before the write fails.
    const std::string out = dir.file("none/out.gcf");
    const auto outcome = runGcftool({"import", skinPath, folder, out, "--json"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err.rfind("Cannot create file " + out + ": ", 0), 0u) << outcome.err;
    const nlohmann::json plan = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(plan.at("out"), out);
    EXPECT_EQ(plan.at("replacing"), 1);
    EXPECT_EQ(plan.at("rows")[1].at("action"), "replace");
    EXPECT_FALSE(fs::exists(skin::PathFromUtf8(out)));

    const auto dryRun = runGcftool({"import", skinPath, folder, "--dry-run", "--json"});
    EXPECT_EQ(dryRun.exitCode, 0) << dryRun.err;
    EXPECT_EQ(nlohmann::json::parse(dryRun.out).at("out"), nullptr);
}

#ifndef _WIN32
// Linux names are bytes: a folder named in Latin-1 is no UTF-8. Each such
// byte comes out as U+FFFD, in every string, and the import still writes.
TEST_F(GcftoolOutput, NamesThatAreNotUtf8ComeOutAsReplacementCharacters) {
    const std::string latin1 = dir.file("bilder-\xe9t\xe9");  // "bilder-été" in Latin-1
    fs::rename(folder, latin1);
    testsupport::writeFile(latin1 + "/notes-\xff.txt", {'x'});
    const std::string out = dir.file("out.gcf");

    const auto outcome = runGcftool({"import", skinPath, latin1, out, "--json"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const nlohmann::json plan = nlohmann::json::parse(outcome.out);
    const std::string replaced = dir.file("bilder-\xef\xbf\xbdt\xef\xbf\xbd");
    EXPECT_EQ(plan.at("folder"), replaced);
    EXPECT_EQ(plan.at("rows")[1].at("file"), replaced + "/Img-2.bmp");
    EXPECT_EQ(plan.at("ignored")[0].at("name"), "notes-\xef\xbf\xbd.txt");
    EXPECT_EQ(plan.at("out"), out);
    EXPECT_TRUE(fs::exists(out));
}

// Standard output on a full disk: the skin was written, and the failure says so.
TEST_F(GcftoolOutput, AFailureAfterOutWasWrittenSaysSo) {
    const std::string out = dir.file("out.gcf");
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"save", skinPath, out}, {"import", skinPath, folder, out}}) {
        SCOPED_TRACE(arguments[0]);
        fs::remove(out);
        const auto outcome = runGcftool(arguments, "/dev/full");
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_EQ(outcome.err, "gcftool: standard output cannot be written; " + out + " was written\n");
        EXPECT_TRUE(fs::exists(out));
    }
    // Nothing written: nothing to say about OUT.
    const auto info = runGcftool({"info", skinPath}, "/dev/full");
    EXPECT_EQ(info.exitCode, 1);
    EXPECT_EQ(info.err, "gcftool: standard output cannot be written\n");
}

// The same for the commands that write files into a folder: how many were
// written, and where.
struct FolderCommand {
    const char* name;
    std::vector<std::string> arguments;  // "%s": the folder written to
    int exitCode;                        // diff's own status for trouble
};

class FilesWrittenBeforeStdoutFailed : public GcftoolOutput, public testing::WithParamInterface<FolderCommand> {};

TEST_P(FilesWrittenBeforeStdoutFailed, SaysHowManyAndWhere) {
    const std::string written = dir.file("written");
    std::vector<std::string> arguments;
    for (std::string a : GetParam().arguments) {
        if (a == "%skin") a = skinPath;
        if (a == "%s") a = written;
        arguments.push_back(a);
    }
    const auto outcome = runGcftool(arguments, "/dev/full");
    EXPECT_EQ(outcome.exitCode, GetParam().exitCode);
    const size_t files = static_cast<size_t>(std::distance(fs::directory_iterator(written), fs::directory_iterator()));
    ASSERT_GT(files, 0u);
    EXPECT_EQ(outcome.err, "gcftool: standard output cannot be written; " + std::to_string(files) +
                               (files == 1 ? " picture was" : " pictures were") + " written to " + written + "\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Commands, FilesWrittenBeforeStdoutFailed, testing::Values(
    FolderCommand{"extract", {"extract", "%skin", "%s"}, 1},
    FolderCommand{"export", {"export", "%skin", "%s"}, 1},
    FolderCommand{"diff_images", {"diff", ZORM_SAMPLE_SKIN, ZORM_SAMPLE_V2_SKIN, "--images", "%s"}, 2}),
    [](const testing::TestParamInfo<FolderCommand>& param) { return std::string(param.param.name); });
// clang-format on
#endif

}  // namespace
