// Ending the run (Exit, the close box) with its question before unsaved
// replacements are lost, the start-up skin, and the About window.

#include "dpi_scaling.h"
#include "win32_fixture.h"
#include "window/main_form.h"
#include "window/texts.h"

namespace win32test {
namespace {

using testsupport::MessageShown;
using testsupport::QuestionShown;
using testsupport::Shown;

// The wording for exactly one replaced picture, so the tests that compare it upload a single one.
const std::string kExitOne =
    "1 picture was replaced and has not been saved.\nThe replacement will be lost. Exit anyway?";

// The box from opening is cleared before Exit, so an empty list afterwards shows that no question
// was asked.
TEST_F(MainWindowTest, exitEndsAtOnceWhenNothingWouldBeLost) {
    openSample();
    ui.shown.clear();
    menu("N3");
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(ended());
}

// The name becomes the end of the test's name, so it must be unique and made of characters
// GoogleTest accepts there.
struct Ending {
    const char* name;
    bool byMenu;  // File > Exit; else the close box (WM_CLOSE)
};

class EndingTheRun : public MainWindowTest, public ::testing::WithParamInterface<Ending> {
protected:
    // Pumps after either way of closing, so that work posted during it has run before the test
    // looks at ended().
    void end() {
        if (GetParam().byMenu) {
            menu("N3");
        } else {
            SendMessageW(window(), WM_CLOSE, 0, 0);
        }
        pump();
    }
};

// Runs No and then Yes on the same window. The 3 x 3 size after No shows that the replacement
// survived, which is also why the second attempt has to ask again. The question's default is No,
// so a hasty Enter keeps the work.
TEST_P(EndingTheRun, asksBeforeAnUnsavedReplacementIsLost) {
    openSample();
    upload(1, 3, 3);
    ui.shown.clear();
    // Queued before the window is closed, because the question is answered from this list while it
    // is being asked.
    ui.yesNoAnswers.push_back(false);
    end();
    EXPECT_EQ(
        ui.boxes(),
        (std::vector<Shown>{QuestionShown(kExitOne, kTitle, window::QuestionIcon::Question, window::Answer::No)}));
    EXPECT_FALSE(ended()) << "No keeps the window";
    EXPECT_EQ(text("Label6"), "3 x 3");

    // Dropped so that the next comparison holds the second question alone.
    ui.shown.clear();
    ui.yesNoAnswers.push_back(true);
    end();
    EXPECT_EQ(
        ui.boxes(),
        (std::vector<Shown>{QuestionShown(kExitOne, kTitle, window::QuestionIcon::Question, window::Answer::No)}));
    EXPECT_TRUE(ended()) << "Yes ends the run";
}

TEST_P(EndingTheRun, asksNothingOnceTheReplacementIsSaved) {
    openSample();
    upload(1, 3, 3);
    ui.fileAnswers.push_back(dir.file("saved.gcf"));
    menu("SaveGCFas");
    // Clears what opening and saving showed, leaving only what the closing itself would add.
    ui.shown.clear();
    end();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(ended());
}

INSTANTIATE_TEST_SUITE_P(Ways, EndingTheRun,
                         ::testing::Values(Ending{.name = "Exit", .byMenu = true},
                                           Ending{.name = "CloseBox", .byMenu = false}),
                         [](const ::testing::TestParamInfo<Ending>& p) { return std::string(p.param.name); });

// openAtStartup only arranges the opening, so nothing is shown until pump() runs the loop. From
// there it must match the menu's way: the same message, the first row selected and Open disabled.
TEST_F(MainWindowTest, theStartupSkinOpensAsThroughTheOpenDialog) {
    const std::string path = sampleCopy();
    form->openAtStartup(path);
    EXPECT_TRUE(ui.shown.empty()) << "opened once the event loop runs";
    pump();
    EXPECT_EQ(ui.shown, (std::vector<Shown>{MessageShown("Done. File was opened!", "Info")}));
    EXPECT_EQ(listNames().size(), 7u);
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_FALSE(fileItemEnabled("Open1"));
}

// Sizes and positions are compared with the form's numbers unscaled, so they hold for a window at
// 96 DPI.
TEST_F(MainWindowTest, aboutShowsTheFormAndDisablesTheMainWindowUntilOk) {
    menu("N5");
    const HWND about = form->about().handle();
    ASSERT_TRUE(IsWindowVisible(about));
    EXPECT_FALSE(IsWindowEnabled(window()));
    EXPECT_EQ(GetWindow(about, GW_OWNER), window());
    EXPECT_EQ(TextOf(about), std::string(window::text::kAboutCaption));
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(about, GWL_STYLE));
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_FALSE(style & WS_SYSMENU) << "no border icons, no close box";
    EXPECT_FALSE(style & WS_THICKFRAME);
    RECT client;
    GetClientRect(about, &client);
    EXPECT_EQ(client.right, 515);
    EXPECT_EQ(client.bottom, 223);

    for (const window::form::Control& expected : window::form::kAboutControls) {
        const HWND made = form->about().control(expected.name);
        ASSERT_NE(made, nullptr) << expected.name;
        const RECT place = PlaceOf(made);
        EXPECT_EQ(place.left, expected.left) << expected.name;
        EXPECT_EQ(place.top, expected.top) << expected.name;
        // An entry without a width has just its position checked.
        if (expected.width > 0) {
            EXPECT_EQ(place.right - place.left, expected.width) << expected.name;
        }
        // Entries without a caption in the table are skipped here. Label2's text is compared
        // separately below.
        if (!expected.caption.empty()) {
            EXPECT_EQ(TextOf(made), expected.caption) << expected.name;
        }
    }
    EXPECT_EQ(TextOf(form->about().control("Label2")), std::string(window::text::kAboutDescription));
    const LOGFONTW title = FontOf(form->about().control("Label1"));
    EXPECT_STREQ(title.lfFaceName, L"Arial");
    EXPECT_EQ(title.lfWeight, FW_BOLD);
    // A negative height is the height of the characters instead of the whole cell: 18 points at 96
    // DPI is 18 * 96 / 72 = 24 pixels.
    EXPECT_EQ(title.lfHeight, -24);
    // The logo fills its place.
    const win32::PictureView* logo = form->about().controls().picture("Image1");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->shownRect(96), (window::PictureRect{0, 0, 200, 206}));

    const HWND ok = form->about().control("Button1");
    // The same message a button sends its parent when clicked. Being sent, it is handled before
    // the call returns, so the checks need no pump.
    SendMessageW(about, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ok), BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    EXPECT_FALSE(IsWindowVisible(about));
    EXPECT_TRUE(IsWindowEnabled(window()));

    // Shown again with its text unchanged.
    menu("N5");
    EXPECT_TRUE(IsWindowVisible(about));
    EXPECT_EQ(TextOf(form->about().control("Label2")), std::string(window::text::kAboutDescription));
    // Closes About again, so the test does not end with the main window disabled.
    SendMessageW(about, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(ok), BN_CLICKED), reinterpret_cast<LPARAM>(ok));
}

struct AboutClosing {
    const char* name;
    UINT message;
    WPARAM wParam;
};

// Runs one test per way of closing without the OK button. Each has to hide the window and enable
// the main one, just as OK does.
class ClosingAbout : public MainWindowTest, public ::testing::WithParamInterface<AboutClosing> {};

TEST_P(ClosingAbout, actsAsOk) {
    menu("N5");
    const HWND about = form->about().handle();
    ASSERT_FALSE(IsWindowEnabled(window()));
    SendMessageW(about, GetParam().message, GetParam().wParam, 0);
    pump();
    // Closing hides the window and must not destroy it, because the form keeps using this handle
    // when About is chosen again.
    EXPECT_TRUE(IsWindow(about)) << "kept for the run";
    EXPECT_FALSE(IsWindowVisible(about));
    EXPECT_TRUE(IsWindowEnabled(window()));
}

INSTANTIATE_TEST_SUITE_P(Keystrokes, ClosingAbout,
                         ::testing::Values(AboutClosing{.name = "Escape", .message = WM_COMMAND, .wParam = IDCANCEL},
                                           AboutClosing{.name = "AltF4", .message = WM_CLOSE, .wParam = 0}),
                         [](const ::testing::TestParamInfo<AboutClosing>& p) { return std::string(p.param.name); });

TEST_F(MainWindowTest, escapeInAboutReachesItThroughTheMessageLoop) {
    menu("N5");
    const HWND about = form->about().handle();
    // A key message is addressed to the control with the focus, here the OK button, so translate()
    // has to find About from its child. The 1 is the repeat count. A true result means the key was
    // used up and must not be dispatched as well.
    MSG message{form->about().control("Button1"), WM_KEYDOWN, VK_ESCAPE, 1, static_cast<DWORD>(GetMessageTime()), {}};
    EXPECT_TRUE(form->translate(message));
    pump();
    EXPECT_FALSE(IsWindowVisible(about));
    EXPECT_TRUE(IsWindowEnabled(window()));
}

}  // namespace
}  // namespace win32test
