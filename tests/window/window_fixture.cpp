/*
 * Drives the window logic as a user would: each step queues the dialog's answer first and then
 * calls the click handler that asks for it. Steps build on one another, upload going through
 * select and open through openPath, and all share the one manager, view and dialog script. The
 * free functions below build the skins and pictures that such steps load.
 */
#include "window_fixture.h"

#include <sstream>

namespace windowtest {

WindowFixture::WindowFixture()
    : manager(view, ui, [this] {
          // The step is added before the reading is returned, so with a step of 10 ms the first
          // reading is already 10 ms past the start.
          clockNow += clockStep;
          return clockNow;
      }) {
    manager.FormCreate();
}

std::string WindowFixture::write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    const std::string target = path(name);
    testsupport::writeFile(target, bytes);
    return target;
}

std::string WindowFixture::open(const testsupport::BuiltSkin& skin, const std::string& name) {
    const std::string skinPath = write(name, skin.bytes);
    openPath(skinPath);
    return skinPath;
}

void WindowFixture::openPath(const std::string& skinPath) {
    ui.fileAnswers.push_back(skinPath);
    manager.Open1Click();
}

void WindowFixture::select(int row) {
    // The list selects the row itself and then reports it.
    view.selectedRow = row;
    manager.ListBox1Click(row);
}

void WindowFixture::upload(int row, const std::vector<unsigned char>& bytes, const std::string& name) {
    select(row);
    ui.fileAnswers.push_back(write(name, bytes));
    manager.Button2Click();
}

void WindowTest::TearDown() {
    std::ostringstream left;
    left << ui.unanswered << " unanswered; left over: " << ui.fileAnswers.size() << " file, " << ui.typeAnswers.size()
         << " type, " << ui.folderAnswers.size() << " folder, " << ui.yesNoAnswers.size() << " yes/no";
    // The counts are gathered beforehand because a failed check alone would not tell which kind of
    // answer was left.
    EXPECT_TRUE(ui.scriptFinished()) << left.str();
}

std::vector<unsigned char> Bmp24(int width, int height, unsigned char seed) {
    return testsupport::makeBmp({.width = width, .height = height, .bitsPerPixel = 24, .seed = seed});
}

testsupport::BuiltSkin SkinOfPictures(int count, uint16_t objects) {
    testsupport::SkinBuilder builder;
    builder.objects(objects);
    for (int i = 0; i < count; ++i)
        builder.addPicture({.width = i + 2, .height = i + 3, .seed = static_cast<unsigned char>(i + 1)});
    return builder.build();
}

testsupport::BuiltSkin SkinOfSizes(const std::vector<std::pair<int, int>>& sizes) {
    testsupport::SkinBuilder builder;
    unsigned char seed = 1;
    // The seed goes up by one per picture and wraps to 0 after 255.
    for (const auto& [width, height] : sizes) builder.addPicture({.width = width, .height = height, .seed = seed++});
    return builder.build();
}

testsupport::BuiltSkin SkinFailingAt(int failingIndex, int count) {
    testsupport::SkinBuilder builder;
    for (int i = 0; i < count; ++i) {
        // An index outside 0 to count - 1 matches no picture, so every entry is then an ordinary
        // one.
        if (i != failingIndex) {
            builder.addPicture({.width = i + 2, .height = i + 3});
            continue;
        }
        std::vector<unsigned char> notBmp = Bmp24(4, 4);
        notBmp[0] = 'X';  // no "BM" signature
        builder.addEntry(builder.addRecord({.bmp = notBmp, .width = 4, .height = 4}));
    }
    return builder.build();
}

}  // namespace windowtest
