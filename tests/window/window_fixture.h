#pragma once
// The window logic over a recording view and scripted dialogs, with skins and
// picture files written to a temporary folder. Every test ends by checking
// that the script was played out: no dialog came that the test did not
// answer, and no answer was left over.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "recording_view.h"
#include "skin/picture_table.h"
#include "support/scripted_dialogs.h"
#include "support/skin_builder.h"
#include "support/test_support.h"
#include "window/skin_manager.h"

namespace windowtest {

using testsupport::FailureShown;
using testsupport::MessageShown;
using testsupport::QuestionShown;
using testsupport::ScriptedDialogs;
using testsupport::Shown;

inline constexpr const char* kTitle = "ZORM Skin Manager v1.1";
inline const std::string kBytes = " bytes";
inline const std::string kByteWord = " \u0431\u0430\u0439\u0442";  // after a replacement

class WindowFixture {
public:
    WindowFixture();

    std::string path(const std::string& name) const { return dir.file(name); }
    // Writes bytes as a file in the temporary folder; returns its path.
    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const;
    // Writes the skin and opens it with File > Open.
    std::string open(const testsupport::BuiltSkin& skin, const std::string& name = "night.gcf");
    // Answers the open dialog with path and runs File > Open.
    void openPath(const std::string& path);
    // The user clicks row of the list.
    void select(int row);
    // Selects row and replaces its picture by bytes through Upload.
    void upload(int row, const std::vector<unsigned char>& bytes, const std::string& name = "new.bmp");
    const skin::PictureEntry& entry(int index) const { return manager.document().entries().at(size_t(index)); }
    // Forgets what was shown so far, so that a test compares only what its own step shows.
    void forgetShown() { ui.shown.clear(); }

    testsupport::TempDir dir;
    // The clock the progress bar's painting is paced by: it stands still
    // unless a test gives it a step, by which it moves each time it is read.
    std::chrono::steady_clock::time_point clockNow{};
    std::chrono::milliseconds clockStep{0};
    RecordingView view;
    ScriptedDialogs ui;
    window::SkinManager manager;
};

// A test whose fixture checks, at its end, that the script was played out.
class WindowTest : public ::testing::Test, public WindowFixture {
protected:
    void TearDown() override;
};

// count 24-bit pictures, picture i being (i + 2) x (i + 3) pixels.
testsupport::BuiltSkin SkinOfPictures(int count, uint16_t objects = 2);
// One 24-bit picture per size, in order.
testsupport::BuiltSkin SkinOfSizes(const std::vector<std::pair<int, int>>& sizes);
// count pictures, the one at failingIndex not a BMP: a load fails there.
testsupport::BuiltSkin SkinFailingAt(int failingIndex, int count = 3);
std::vector<unsigned char> Bmp24(int width, int height, unsigned char seed = 1);

}  // namespace windowtest
