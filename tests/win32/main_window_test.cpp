// The main window's frame and controls: where the form's table puts them,
// what kind of control each is, the font, the focus and Tab order, and the
// same layout scaled when the window moves to a screen of 200 %.

#include <windows.h>

#include <commctrl.h>

#include "dpi_scaling.h"
#include "menu_bar.h"
#include "win32_fixture.h"
#include "window/main_form.h"

namespace win32test {
namespace {

using window::form::Control;
using window::form::kControls;
using window::form::Kind;

// control's place in the window's client area at dpi: its frame's place plus its own.
RECT expectedPlace(const Control& control, UINT dpi) {
    int left = control.left;
    int top = control.top;
    if (const Control* frame = window::form::Find(kControls, control.parent)) {
        left += frame->left;
        top += frame->top;
    }
    const int x = win32::Scaled(left, dpi);
    const int y = win32::Scaled(top, dpi);
    return {x, y, x + win32::Scaled(control.width, dpi), y + win32::Scaled(control.height, dpi)};
}

std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

TEST_F(MainWindowTest, frameIsFixedCentredAndCaptioned) {
    RECT client;
    GetClientRect(window(), &client);
    const UINT dpi = form->dpi();
    EXPECT_EQ(dpi, 96u) << "the tests' Wine prefix runs at 96 dpi";
    EXPECT_EQ(client.right, win32::Scaled(763, dpi));
    EXPECT_EQ(client.bottom, win32::Scaled(440, dpi));

    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window(), GWL_STYLE));
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME) << "the border does not resize";
    EXPECT_EQ(TextOf(window()), kTitle);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(GetClassLongPtrW(window(), GCLP_HBRBACKGROUND)),
              GetSysColorBrush(COLOR_BTNFACE));

    RECT frame;
    GetWindowRect(window(), &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window(), MONITOR_DEFAULTTONEAREST), &monitor);
    EXPECT_NEAR(frame.left + frame.right, monitor.rcMonitor.left + monitor.rcMonitor.right, 1);
    EXPECT_NEAR(frame.top + frame.bottom, monitor.rcMonitor.top + monitor.rcMonitor.bottom, 1);
}

// Every control of the form's table, in one window.
TEST_F(MainWindowTest, everyControlIsMadeWhereTheFormPutsIt) {
    for (const Control& expected : kControls) {
        SCOPED_TRACE(std::string(expected.name));
        const HWND made = control(expected.name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(GetParent(made), window()) << "notifications reach the main window";

        const RECT place = PlaceOf(made);
        const RECT want = expectedPlace(expected, form->dpi());
        EXPECT_EQ(place.left, want.left);
        EXPECT_EQ(place.top, want.top);
        EXPECT_EQ(place.bottom - place.top, want.bottom - want.top);
        if (expected.width > 0) {
            EXPECT_EQ(place.right - place.left, want.right - want.left);
        } else {
            // A label fits its text (empty for the value labels until a skin is open).
            EXPECT_EQ(place.right - place.left == 0, expected.caption.empty());
        }

        const auto style = static_cast<DWORD>(GetWindowLongPtrW(made, GWL_STYLE));
        switch (expected.kind) {
        case Kind::Frame:
            EXPECT_EQ(classOf(made), L"Button");
            EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_GROUPBOX));
            break;
        case Kind::Label:
            EXPECT_EQ(classOf(made), L"Static");
            EXPECT_TRUE(style & SS_NOPREFIX) << "an & in a name stays an &";
            break;
        case Kind::List:
            EXPECT_EQ(classOf(made), L"ListBox");
            EXPECT_FALSE(style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
            EXPECT_TRUE(style & LBS_NOTIFY);
            break;
        case Kind::Button:
            EXPECT_EQ(classOf(made), L"Button");
            EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON));
            break;
        case Kind::Progress: EXPECT_EQ(classOf(made), std::wstring(PROGRESS_CLASSW)); break;
        case Kind::Picture: EXPECT_EQ(classOf(made), L"ZormPictureView"); break;
        }
        EXPECT_EQ(TextOf(made), expected.caption);
        if (expected.kind != Kind::Picture) {
            const LOGFONTW font = FontOf(made);
            EXPECT_EQ(font.lfHeight, win32::Scaled(-11, form->dpi()));
            EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");
        }
    }
}

TEST_F(MainWindowTest, aValueLabelLiesAboveTheCaptionBesideIt) {
    // "File Size (bytes):" may reach past x = 88, where its value starts: as
    // in the form, the later label lies above the earlier and the value is read whole.
    HWND upper = nullptr;
    for (HWND child = GetWindow(window(), GW_CHILD); child != nullptr && upper == nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        if (child == control("Label5") || child == control("Label2")) upper = child;
    EXPECT_EQ(upper, control("Label5"));
}

TEST_F(MainWindowTest, listRowsAreThirteenPixelsAndTheBarRunsToAHundred) {
    EXPECT_EQ(SendMessageW(control("ListBox1"), LB_GETITEMHEIGHT, 0, 0), 13);
    PBRANGE range{};
    SendMessageW(control("ProgressBar"), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 100);
}

TEST_F(MainWindowTest, focusStartsInTheListAndTabGoesToDownloadThenUpload) {
    EXPECT_EQ(GetFocus(), control("ListBox1"));
    EXPECT_TRUE(press(VK_TAB));
    EXPECT_EQ(GetFocus(), control("Button1"));
    EXPECT_TRUE(press(VK_TAB));
    EXPECT_EQ(GetFocus(), control("Button2"));
    EXPECT_TRUE(press(VK_TAB));
    EXPECT_EQ(GetFocus(), control("ListBox1"));
}

TEST_F(MainWindowTest, aScreenOfTwiceTheDensityScalesEveryPlaceAndTheFont) {
    RECT suggested;
    GetWindowRect(window(), &suggested);
    SendMessageW(window(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    ASSERT_EQ(form->dpi(), 192u);

    RECT client;
    GetClientRect(window(), &client);
    EXPECT_EQ(client.right, 1526);
    EXPECT_EQ(client.bottom, 880);
    for (const Control& expected : kControls) {
        if (expected.width == 0) continue;
        const RECT place = PlaceOf(control(expected.name));
        const RECT want = expectedPlace(expected, 192);
        EXPECT_EQ(place.left, want.left) << expected.name;
        EXPECT_EQ(place.top, want.top) << expected.name;
        EXPECT_EQ(place.right, want.right) << expected.name;
        EXPECT_EQ(place.bottom, want.bottom) << expected.name;
    }
    EXPECT_EQ(FontOf(control("Label8")).lfHeight, -22);
    EXPECT_EQ(SendMessageW(control("ListBox1"), LB_GETITEMHEIGHT, 0, 0), 26);

    // The menu's icons are drawn for the new density.
    MENUITEMINFOW item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_BITMAP;
    GetMenuItemInfoW(form->menu().popup("File1"), win32::MenuItemId("Open1"), FALSE, &item);
    BITMAP icon{};
    ASSERT_NE(item.hbmpItem, nullptr);
    GetObjectW(item.hbmpItem, sizeof(icon), &icon);
    EXPECT_EQ(icon.bmWidth, 32);
    EXPECT_EQ(icon.bmHeight, 32);
}

TEST_F(MainWindowTest, aLargePictureIsScaledDownCentredAndASmallOneShownAtItsOwnSize) {
    openSample();
    ASSERT_EQ(ui.boxes().size(), 1u);
    const win32::PictureView& view = form->pictureView();
    const skin::Bitmap& shown = view.picture();
    ASSERT_FALSE(shown.empty());
    // The sample's first picture is the 800 x 480 background: fitted by its width into 532 x 320.
    const window::PictureRect fit = window::FitPicture(shown.width(), shown.height(), 532, 320);
    EXPECT_EQ(view.shownRect(96), fit);
    EXPECT_EQ(fit.width, 532);

    upload(0, 40, 30);
    EXPECT_EQ(view.shownRect(96), (window::PictureRect{246, 145, 40, 30}));
    // At 200 % the place doubles: the picture is enlarged pixel by pixel, never scaled down.
    EXPECT_EQ(view.shownRect(192), (window::PictureRect{492, 290, 80, 60}));
}

}  // namespace
}  // namespace win32test
