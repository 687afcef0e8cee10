// The one window procedure of the program's windows: every window the
// program makes is served by it, and a failure in any handler, painting
// included, is shown once while the window and the program carry on.

#include <windows.h>

#include <stdexcept>

#include "base_window.h"
#include "side_by_side_window.h"
#include "win32_fixture.h"

namespace win32test {
namespace {

using testsupport::FailureShown;
using testsupport::Shown;

// A window of the program whose painting fails, as a picture that cannot be
// decoded would.
class FailingPainter final : public win32::BaseWindow {
public:
    explicit FailingPainter(window::UserInteraction& failures) : BaseWindow(failures) {
        create(GetModuleHandleW(nullptr),
               {.name = L"ZormTestFailingPainter", .dialogBackground = false, .programIcon = false}, "test", 0,
               L"Failing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 120}, nullptr, nullptr);
    }
    int paints = 0;

private:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) {
            ++paints;
            throw std::runtime_error("Bitmap image is not valid");
        }
        return unhandled(message, wParam, lParam);
    }
};

// Dispatches what is waiting; a window that asks to be painted again and
// again stops it after a while.
void dispatchAll() {
    MSG message;
    for (int count = 0; count < 100 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

TEST(BaseWindowTest, aFailureWhilePaintingIsShownOnceAndTheWindowGoesOn) {
    testsupport::ScriptedDialogs ui;
    FailingPainter painter(ui);
    UpdateWindow(painter.handle());
    dispatchAll();
    EXPECT_EQ(ui.shown, (std::vector<Shown>{FailureShown("Bitmap image is not valid.")}));
    EXPECT_EQ(painter.paints, 1) << "the failed paint is not asked for again";
    EXPECT_TRUE(IsWindow(painter.handle()));

    // Painted again when shown again: the failure shows again.
    InvalidateRect(painter.handle(), nullptr, TRUE);
    UpdateWindow(painter.handle());
    EXPECT_EQ(painter.paints, 2);
    EXPECT_EQ(ui.failures().size(), 2u);
}

TEST_F(MainWindowTest, everyWindowOfTheProgramIsServedByTheOneProcedure) {
    openSample();
    menu("Overview1");
    menu("N5");
    window::SideBySide picture;
    picture.caption = "Img-1";
    const HWND sideBySide = win32::ShowSideBySide(GetModuleHandleW(nullptr), window(), picture, ui);
    for (const auto& [what, shown] :
         {std::pair{"main window", window()}, std::pair{"picture view", form->pictureView().handle()},
          std::pair{"About", form->about().handle()}, std::pair{"About's logo", form->about().control("Image1")},
          std::pair{"overview", form->overview().handle()}, std::pair{"side-by-side window", sideBySide}}) {
        ASSERT_TRUE(IsWindow(shown)) << what;
        EXPECT_NE(win32::BaseWindow::Of(shown), nullptr) << what;
    }
    DestroyWindow(sideBySide);
    form->manager().AboutOkClick();
}

}  // namespace
}  // namespace win32test
