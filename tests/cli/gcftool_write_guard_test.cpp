// No command writes over a file it reads. Every command that writes, and every
// way of naming a file it reads as what it writes: a link at the target's
// name, the file itself under another path, a picture file the command read.
// Each is refused before anything is written, naming the target, and the
// file read keeps its bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "run_gcftool.h"
#include "skin/utf8_path.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using clitest::runGcftool;

enum class Way {
    LinkToRead,   // a symbolic link at the target's name leads to a file read
    SameFile,     // the target is a file read, named by another path
    PictureRead,  // the target is a picture file (or another skin) read
};

// The files of one run, laid out in dir.
struct Laid {
    std::vector<std::string> arguments;
    std::string target;                   // as the message names it
    std::string read;                     // the file the target leads to, which must keep its bytes
    std::vector<std::string> notWritten;  // files the refused run must not make
};

struct GuardCase {
    const char* command;
    Way way;
    Laid (*lay)(const testsupport::TempDir& dir, Way way);
};

Bytes skinBytes(unsigned char seed) {
    testsupport::SkinBuilder builder;
    builder.addPicture({.width = 3, .height = 2, .bitsPerPixel = 24, .seed = seed})
        .addPicture({.width = 4, .height = 3, .bitsPerPixel = 8, .seed = static_cast<unsigned char>(seed + 1)})
        .addPicture({.width = 2, .height = 2, .bitsPerPixel = 24, .seed = static_cast<unsigned char>(seed + 2)});
    return builder.build().bytes;
}

std::string skinAt(const std::string& path, unsigned char seed = 1) {
    testsupport::writeFile(path, skinBytes(seed));
    return path;
}

void link(const std::string& to, const std::string& at) { fs::create_symlink(to, at); }

// A picture folder's output: extract, export, diff --images. The file read
// is Img-2 of folder, as a link or as the skin itself.
Laid intoFolder(
    const testsupport::TempDir& dir, Way way, const std::string& extension,
    const std::function<std::vector<std::string>(const std::string& skin, const std::string& folder)>& arguments) {
    const std::string folder = dir.file("out");
    fs::create_directory(folder);
    // As the program joins it, with the system's separator.
    const std::string target = skin::Utf8FromPath(skin::PathFromUtf8(folder) / ("Img-2" + extension));
    std::string skin;
    std::string named;
    if (way == Way::LinkToRead) {
        skin = skinAt(dir.file("night.gcf"));
        named = skin;
        link(skin, target);
    } else {
        skin = skinAt(target);
        named = dir.file("out/./Img-2" + extension);
    }
    return {.arguments = arguments(named, folder),
            .target = target,
            .read = skin,
            .notWritten = {folder + "/Img-1" + extension, folder + "/Img-3" + extension}};
}

Laid extract(const testsupport::TempDir& dir, Way way) {
    return intoFolder(dir, way, ".bmp", [](const std::string& skin, const std::string& folder) {
        return std::vector<std::string>{"extract", skin, folder};
    });
}

Laid exportPng(const testsupport::TempDir& dir, Way way) {
    return intoFolder(dir, way, ".png", [](const std::string& skin, const std::string& folder) {
        return std::vector<std::string>{"export", skin, folder};
    });
}

Laid diffImages(const testsupport::TempDir& dir, Way way) {
    const std::string b = skinAt(dir.file("b.gcf"), 7);  // every picture differs
    return intoFolder(dir, way, ".png", [&b](const std::string& a, const std::string& folder) {
        return std::vector<std::string>{"diff", a, b, "--images", folder};
    });
}

// A skin's output: save, import, carry. OUT leads to the skin, or to a
// picture file given with the command.
Laid intoSkin(const testsupport::TempDir& dir, Way way,
              const std::function<std::vector<std::string>(const std::string& skin, const std::string& out)>& arguments,
              const std::string& picture) {
    const std::string skin = skinAt(dir.file("night.gcf"));
    fs::create_directory(dir.file("sub"));
    switch (way) {
    case Way::LinkToRead: {
        const std::string out = dir.file("out.gcf");
        link(skin, out);
        return {.arguments = arguments(skin, out), .target = out, .read = skin, .notWritten = {}};
    }
    case Way::SameFile: {
        const std::string out = dir.file("sub/../night.gcf");
        return {.arguments = arguments(skin, out), .target = out, .read = skin, .notWritten = {}};
    }
    case Way::PictureRead:
        return {.arguments = arguments(skin, picture), .target = picture, .read = picture, .notWritten = {}};
    }
    return {};
}

std::string pictureFolder(const testsupport::TempDir& dir) {
    const std::string folder = dir.file("pictures");
    fs::create_directory(folder);
    testsupport::writeFile(folder + "/Img-1.bmp", testsupport::makeBmp({.width = 3, .height = 2, .seed = 40}));
    return folder;
}

Laid save(const testsupport::TempDir& dir, Way way) {
    const std::string picture = pictureFolder(dir) + "/Img-1.bmp";
    return intoSkin(
        dir, way,
        [&picture](const std::string& skin, const std::string& out) {
            return std::vector<std::string>{"save", skin, out, "--replace", "1=" + picture};
        },
        picture);
}

Laid import(const testsupport::TempDir& dir, Way way) {
    const std::string folder = pictureFolder(dir);
    return intoSkin(
        dir, way,
        [&folder](const std::string& skin, const std::string& out) {
            return std::vector<std::string>{"import", skin, folder, out};
        },
        folder + "/Img-1.bmp");
}

// NEW is the skin; the picture read stands for another skin read, EDITED.
Laid carry(const testsupport::TempDir& dir, Way way) {
    const std::string base = skinAt(dir.file("base.gcf"), 1);
    const std::string edited = skinAt(dir.file("edited.gcf"), 4);
    return intoSkin(
        dir, way,
        [&](const std::string& skin, const std::string& out) {
            return std::vector<std::string>{"carry", base, edited, skin, out};
        },
        edited);
}

class WriteGuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(WriteGuardTest, RefusesBeforeWritingAndTheFileReadKeepsItsBytes) {
#ifdef _WIN32
    if (GetParam().way == Way::LinkToRead) GTEST_SKIP() << "making a symbolic link on Windows takes a privilege";
#endif
    testsupport::TempDir dir;
    const Laid run = GetParam().lay(dir, GetParam().way);
    const Bytes before = testsupport::readFile(run.read);

    const clitest::Outcome outcome = runGcftool(run.arguments);

    // diff says "they differ" with 1, and trouble with 2.
    const int trouble = std::string(GetParam().command) == "diff" ? 2 : 1;
    EXPECT_EQ(outcome.exitCode, trouble) << outcome.out << outcome.err;
    EXPECT_NE(outcome.err.find("Cannot create file " + run.target + ": it is the skin being read"), std::string::npos)
        << outcome.err;
    EXPECT_EQ(testsupport::readFile(run.read), before);
    for (const std::string& file : run.notWritten) EXPECT_FALSE(fs::exists(file)) << file;
}

std::string caseName(const ::testing::TestParamInfo<GuardCase>& info) {
    const char* way = info.param.way == Way::LinkToRead ? "LinkToRead"
                      : info.param.way == Way::SameFile ? "SameFile"
                                                        : "PictureRead";
    return std::string(info.param.command) + "_" + way;
}

// extract, export and diff read no picture file; carry's third column is
// another of the skins it reads.
INSTANTIATE_TEST_SUITE_P(
    Commands, WriteGuardTest,
    ::testing::Values(GuardCase{"extract", Way::LinkToRead, extract}, GuardCase{"extract", Way::SameFile, extract},
                      GuardCase{"export", Way::LinkToRead, exportPng}, GuardCase{"export", Way::SameFile, exportPng},
                      GuardCase{"diff", Way::LinkToRead, diffImages}, GuardCase{"diff", Way::SameFile, diffImages},
                      GuardCase{"save", Way::LinkToRead, save}, GuardCase{"save", Way::SameFile, save},
                      GuardCase{"save", Way::PictureRead, save}, GuardCase{"import", Way::LinkToRead, import},
                      GuardCase{"import", Way::SameFile, import}, GuardCase{"import", Way::PictureRead, import},
                      GuardCase{"carry", Way::LinkToRead, carry}, GuardCase{"carry", Way::SameFile, carry},
                      GuardCase{"carry", Way::PictureRead, carry}),
    caseName);

#ifndef _WIN32
// A link at a target's name that leads to no file read is replaced by the
// new file; the file it led to keeps its bytes.
TEST(WriteGuard, ExtractReplacesALinkInTheFolderAndLeavesItsFile) {
    testsupport::TempDir dir;
    const std::string skin = skinAt(dir.file("night.gcf"));
    const std::string elsewhere = dir.file("elsewhere.bin");
    testsupport::writeFile(elsewhere, {'k', 'e', 'e', 'p'});
    fs::create_directory(dir.file("out"));
    link(elsewhere, dir.file("out/Img-2.bmp"));

    const clitest::Outcome outcome = runGcftool({"extract", skin, dir.file("out")});

    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(testsupport::readFile(elsewhere), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_FALSE(fs::is_symlink(dir.file("out/Img-2.bmp")));
    EXPECT_EQ(testsupport::listing(dir.path() / "out"),
              (std::vector<std::string>{"Img-1.bmp", "Img-2.bmp", "Img-3.bmp"}));
}
#endif

}  // namespace
