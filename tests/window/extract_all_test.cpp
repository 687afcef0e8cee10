// File > Extract All Images: the question, its answers and the files written.
#include <filesystem>

#include "skin/byte_stream.h"
#include "skin/utf8_path.h"
#include "window_fixture.h"

namespace windowtest {
namespace {

bool exists(const std::string& path) { return std::filesystem::exists(skin::PathFromUtf8(path)); }

// Whether the file can be renamed (and is renamed back): on Windows, only
// while no one holds it open.
bool renameable(const std::string& path) {
    std::error_code error;
    std::filesystem::rename(skin::PathFromUtf8(path), skin::PathFromUtf8(path + ".moved"), error);
    if (error) return false;
    std::filesystem::rename(skin::PathFromUtf8(path + ".moved"), skin::PathFromUtf8(path));
    return true;
}

using ExtractAll = WindowTest;

TEST_F(ExtractAll, NoWritesNothingAndClosesTheSkin) {
    const std::string opened = open(SkinOfPictures(2));
    forgetShown();
    ui.yesNoAnswers.push_back(false);
    manager.ExtractAllBMPClick();
    EXPECT_EQ(ui.shown, std::vector<Shown>({QuestionShown("Are you sure?\nDestination folder: " + path("night"),
                                                          "Extract All Files")}));
    EXPECT_EQ(testsupport::listing(dir.path()), std::vector<std::string>({"night.gcf"}));
    EXPECT_TRUE(renameable(opened));
}

TEST_F(ExtractAll, YesWritesEveryStoredPictureThenNamesTheFolder) {
    testsupport::SkinBuilder builder;
    // Stored images as they are: trailing bytes and size fields left alone.
    builder.addPicture({.width = 3, .extraBytes = 5});
    builder.addPicture({.zeroSizeFields = true});
    builder.addPicture({.bitsPerPixel = 8, .seed = 9});
    const testsupport::BuiltSkin skin = builder.build();
    const std::string opened = open(skin);
    // A replacement changes memory only; extraction copies the file's records.
    upload(0, Bmp24(9, 9));
    forgetShown();
    view.log.clear();
    ui.yesNoAnswers.push_back(true);
    bool closedForTheMessage = false;
    ui.whileShown = [&](const Shown& box) {
        if (box.kind == Shown::Message) closedForTheMessage = renameable(opened);
    };
    manager.ExtractAllBMPClick();
    EXPECT_TRUE(closedForTheMessage);

    const std::string folder = path("night");
    EXPECT_EQ(ui.shown,
              std::vector<Shown>({QuestionShown("Are you sure?\nDestination folder: " + folder, "Extract All Files"),
                                  MessageShown("All pictures were saved in folder: " + folder, "Info")}));
    EXPECT_EQ(testsupport::listing(skin::PathFromUtf8(folder)),
              std::vector<std::string>({"Img-1.bmp", "Img-2.bmp", "Img-3.bmp"}));
    for (size_t i = 0; i < 3; ++i) {
        const uint64_t record = skin.recordPositions[i];
        const uint32_t length = skin::loadU32LE(skin.bytes.data() + record + 3) - 4;
        const auto start = skin.bytes.begin() + long(record + 11);  // after marker, length, width, height
        const std::vector<unsigned char> stored(start, start + length);
        EXPECT_EQ(testsupport::readFile(
                      skin::Utf8FromPath(skin::PathFromUtf8(folder) / ("Img-" + std::to_string(i + 1) + ".bmp"))),
                  stored)
            << "Img-" << i + 1;
    }
    // The bar went through the pictures and is back at the start.
    EXPECT_EQ(view.calls("range"), std::vector<std::string>({"range 0 3 0"}));
    EXPECT_EQ(view.calls("position"),
              std::vector<std::string>({"position 0", "position 1", "position 2", "position 0"}));
    EXPECT_EQ(view.progressPosition, 0);
}

TEST_F(ExtractAll, SkinFileGoneFailsBeforeTheQuestion) {
    const std::string opened = open(SkinOfPictures(1));
    std::filesystem::remove(skin::PathFromUtf8(opened));
    forgetShown();
    manager.ExtractAllBMPClick();
    EXPECT_EQ(ui.shown, std::vector<Shown>({FailureShown("Cannot open file " + opened + ".")}));
    EXPECT_FALSE(exists(path("night")));
}

}  // namespace
}  // namespace windowtest
