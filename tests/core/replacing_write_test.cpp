// Every file the program writes appears under its name only when complete:
// it is written beside the target and renamed over it. A second name of the
// old file (a hard link) therefore keeps the old bytes, which it would not if
// the file were truncated and written in place.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/bitmap.h"
#include "skin/byte_stream.h"
#include "skin/extractor.h"
#include "skin/failure.h"
#include "skin/skin_loader.h"
#include "skin/skin_writer.h"
#include "skin/temporary_file.h"
#include "support/failure_capture.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

struct Writer {
    const char* name;
    // Writes the file "out" (or "Img-1.bmp" in folder "out") in dir; returns its path.
    std::string (*write)(const testsupport::TempDir& dir);
};

class ReplacingWriteTest : public ::testing::TestWithParam<Writer> {};

std::string loadedSkin(const testsupport::TempDir& dir, skin::SkinDocument& doc) {
    testsupport::SkinBuilder builder;
    builder.addPicture({.width = 3, .height = 2, .bitsPerPixel = 24});
    const std::string path = builder.build().writeTo(dir.file("night.gcf"));
    skin::LoadSkin(doc, path);
    return path;
}

TEST_P(ReplacingWriteTest, OldFileKeepsItsBytesUnderItsOtherName) {
    testsupport::TempDir dir;
    // Run once to learn the target, then lay the old file and its second name.
    const std::string target = GetParam().write(dir);
    const Bytes written = testsupport::readFile(target);
    const Bytes old = {'o', 'l', 'd'};
    testsupport::writeFile(target, old);
    fs::create_hard_link(target, dir.file("second-name"));

    GetParam().write(dir);

    EXPECT_EQ(testsupport::readFile(target), written);
    EXPECT_EQ(testsupport::readFile(dir.file("second-name")), old);
    for (const auto& item : fs::recursive_directory_iterator(dir.path())) {
        EXPECT_NE(item.path().filename().string()[0], '.') << "temporary left: " << item.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReplacingWriteTest,
    ::testing::Values(Writer{.name = "DownloadedPicture",
                             .write =
                                 [](const testsupport::TempDir& dir) {
                                     const std::string out = dir.file("out.bmp");
                                     skin::Bitmap::decode(testsupport::makeBmp({})).encodeToFile(out);
                                     return out;
                                 }},
                      Writer{.name = "SavedSkin",
                             .write =
                                 [](const testsupport::TempDir& dir) {
                                     skin::SkinDocument doc;
                                     const std::string source = loadedSkin(dir, doc);
                                     skin::WriteSkin(doc, source, dir.file("out.gcf"));
                                     return dir.file("out.gcf");
                                 }},
                      Writer{.name = "ExtractedPicture",
                             .write =
                                 [](const testsupport::TempDir& dir) {
                                     skin::SkinDocument doc;
                                     const std::string source = loadedSkin(dir, doc);
                                     skin::FileStream file(source, skin::FileStream::Mode::Read);
                                     skin::ExtractAllPictures(doc, file, dir.file("out"));
                                     return dir.file("out/Img-1.bmp");
                                 }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TemporaryFileTest, UncommittedFileIsRemovedAndTheTargetUntouched) {
    testsupport::TempDir dir;
    const std::string target = dir.file("kept.bin");
    testsupport::writeFile(target, {1, 2, 3});
    const auto failure = testsupport::captureFailure([&] {
        skin::WriteFileReplacing(target, [](skin::ByteStream& out) {
            const Bytes half(100, 9);
            out.write(half.data(), half.size());
            throw skin::writeError();
        });
    });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), skin::FailureKind::Write);
    EXPECT_EQ(testsupport::readFile(target), (Bytes{1, 2, 3}));
    EXPECT_EQ(testsupport::listing(dir.path()), std::vector<std::string>{"kept.bin"});
}

}  // namespace
