// Files dropped on the main window: a skin on the empty window opens, a
// picture on the panel replaces the selected one after a question, anything
// else is ignored. The action runs once the drop is over.

#include <windows.h>

#include <shlobj.h>

#include "wide_text.h"
#include "win32_fixture.h"
#include "window/main_form.h"

namespace win32test {
namespace {

using testsupport::MessageShown;
using testsupport::QuestionShown;
using testsupport::Shown;

// What the shell hands over for a drop of files at point (client coordinates).
HDROP dropOf(const std::vector<std::string>& files, POINT point) {
    std::wstring names;
    for (const std::string& file : files) names += win32::Widen(file) + L'\0';
    names += L'\0';
    const size_t size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = point;
    drop->fNC = FALSE;
    drop->fWide = TRUE;
    std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(drop + 1));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

POINT centreOf(HWND control) {
    const RECT place = PlaceOf(control);
    return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

class DropTest : public MainWindowTest {
protected:
    void drop(const std::vector<std::string>& files, HWND over) {
        SendMessageW(window(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(files, centreOf(over))), 0);
    }
};

TEST_F(DropTest, aSkinDroppedOnTheEmptyWindowOpens) {
    drop({sampleCopy()}, control("ListBox1"));
    EXPECT_TRUE(ui.shown.empty()) << "not while the drop is going on";
    pump();
    EXPECT_EQ(ui.shown, (std::vector<Shown>{MessageShown("Done. File was opened!", "Info")}));
    EXPECT_EQ(listNames().size(), 7u);
}

TEST_F(DropTest, aPictureDroppedOnThePanelReplacesTheSelectedOneAfterTheQuestion) {
    openSample();
    select(2);
    const std::string picture = bmpFile("dropped.bmp", 9, 4);
    ui.shown.clear();
    ui.yesNoAnswers.push_back(true);
    drop({picture}, control("Image1"));
    pump();
    EXPECT_EQ(ui.shown, (std::vector<Shown>{QuestionShown("Replace Img-3 with " + picture + "?", kTitle,
                                                          window::QuestionIcon::Question)}));
    EXPECT_EQ(text("Label6"), "9 x 4");
    EXPECT_EQ(text("Label5"), std::to_string(testsupport::readFile(picture).size()) + kByteWord);

    // The frame beneath the picture is part of the panel too; No leaves the picture.
    ui.yesNoAnswers.push_back(false);
    drop({bmpFile("other.bmp", 2, 2)}, control("Label5"));
    pump();
    EXPECT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(text("Label6"), "9 x 4");
}

TEST_F(DropTest, otherDropsAreIgnored) {
    openSample();
    select(1);
    const std::string shown = text("Label6");
    ui.shown.clear();
    drop({bmpFile("beside.bmp", 3, 3)}, control("ListBox1"));                   // a picture beside the panel
    drop({sampleCopy("second.gcf")}, control("ListBox1"));                      // a skin while one is open
    drop({bmpFile("a.bmp", 3, 3), bmpFile("b.bmp", 3, 3)}, control("Image1"));  // two files
    drop({dir.file("notes.txt")}, control("Image1"));                           // another kind of file
    pump();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(text("Label6"), shown);
}

}  // namespace
}  // namespace win32test
