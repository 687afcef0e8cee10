/*
 * Builds the window and its controls once in the constructor, then only shows, hides and rescales
 * it. Keys pass through translate, which turns Enter and Esc into commands; handleMessage answers
 * those and a close request by calling ok_. Hiding is not done here on Ok but left to that
 * callback. Scaling runs through applyDpi, both at construction and when the DPI changes.
 */
#include "about_window.h"

#include "resource_ids.h"
#include "resource_pictures.h"
#include "wide_text.h"
#include "window/main_form.h"
#include "window/texts.h"

namespace win32 {

namespace {

constexpr wchar_t kClassName[] = L"ZormAboutWindow";
// A caption and a single fixed border; without WS_SYSMENU there is no close
// box, nor any other border icon.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int kFirstControlId = 100;

HFONT createTitleFont(UINT dpi) {
    // A negative height asks GDI for the character height rather than the cell height. The caller
    // owns the font.
    return CreateFontW(-Scaled(window::form::kAboutTitlePixelHeight, dpi), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, Widen(window::form::kAboutTitleFamily).c_str());
}

}  // namespace

TForm2::TForm2(HINSTANCE instance, HWND owner, std::function<void()> ok, window::UserInteraction& failures)
    : BaseWindow(failures), instance_(instance), ok_(std::move(ok)) {
    // Until controls_ is set, ready() is false and messages get default handling, so handleMessage
    // cannot touch missing controls. The client size passed here is provisional: applyDpi sets the
    // real outer size and position.
    create(instance, {.name = kClassName, .dialogBackground = true, .programIcon = false}, "About", kExStyle,
           Widen(window::text::kAboutCaption), kStyle,
           {CW_USEDEFAULT, CW_USEDEFAULT, window::form::kAboutClientWidth, window::form::kAboutClientHeight}, owner,
           nullptr);
    controls_ = std::make_unique<FormControls>(instance, handle(), std::span(window::form::kAboutControls),
                                               kFirstControlId, failures, "Button1");
    FormCreate();
    applyDpi(DpiOf(handle()));
}

// The window goes before its controls' objects.
TForm2::~TForm2() { destroy(); }

void TForm2::FormCreate() { controls_->setText("Label2", Widen(window::text::kAboutDescription)); }

void TForm2::applyDpi(UINT dpi) {
    dpi_ = dpi;
    font_.reset(CreateDialogFont(dpi));
    titleFont_.reset(createTitleFont(dpi));
    controls_->setFont("Label1", titleFont_.get());
    controls_->layout(dpi, font_.get());
    // The logo drawn at twice the size stands in on a denser screen.
    if (PictureView* logo = controls_->picture("Image1")) {
        // Any DPI above the default takes the double-size logo and tells the view its scale is 2.
        // If the resource yields no pixels, the view is left as it was.
        const bool dense = dpi > kDefaultDpi;
        if (std::optional<Pixels> pixels = WicResource(instance_, dense ? ZORM_RES_LOGO_2X : ZORM_RES_LOGO))
            logo->setPixels(std::move(*pixels), dense ? 2 : 1);
    }
    fitAndCentre();
}

void TForm2::fitAndCentre() {
    const SIZE size = WindowSizeForClient(Scaled(window::form::kAboutClientWidth, dpi_),
                                          Scaled(window::form::kAboutClientHeight, dpi_), kStyle, kExStyle, dpi_);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(handle(), MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& screen = monitor.rcMonitor;
    // Adding the screen's origin matters with several monitors: on one from -1920 to 0, a window
    // 400 wide goes to -1920 + 760 = -1160.
    const int left = screen.left + (screen.right - screen.left - size.cx) / 2;
    const int top = screen.top + (screen.bottom - screen.top - size.cy) / 2;
    SetWindowPos(handle(), nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm2::show() {
    fitAndCentre();
    ShowWindow(handle(), SW_SHOW);
    SetForegroundWindow(handle());
    SetFocus(control("Button1"));
}

void TForm2::hide() { ShowWindow(handle(), SW_HIDE); }

bool TForm2::translate(MSG& message) {
    // A hidden window claims no keys. True means the message has been processed and must not be
    // dispatched again.
    if (!IsWindowVisible(handle())) return false;
    if (message.hwnd != handle() && !IsChild(handle(), message.hwnd)) return false;
    return IsDialogMessageW(handle(), &message) != FALSE;
}

LRESULT TForm2::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        // Ok, Enter (IDOK) and Esc (IDCANCEL).
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            if (ok_) ok_();
            return 0;
        }
        break;
    case WM_CLOSE:
        // Alt+F4 acts as Ok: the window is hidden, never destroyed.
        if (ok_) ok_();
        return 0;
    case WM_ACTIVATE:
        // Focus goes to the button on every activation. Returning 0 also keeps the default
        // handling from moving the focus to the window itself.
        if (LOWORD(wParam) != WA_INACTIVE) SetFocus(control("Button1"));
        return 0;
    // The high word carries the new DPI. The rectangle suggested in lParam is not used, as
    // applyDpi sizes and centres the window itself.
    case WM_DPICHANGED: applyDpi(HIWORD(wParam)); return 0;
    default: break;
    }
    return unhandled(message, wParam, lParam);
}

}  // namespace win32
