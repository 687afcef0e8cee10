#include "base_window.h"

#include "dpi_scaling.h"
#include "window/failure_display.h"

namespace win32 {

BaseWindow::~BaseWindow() { destroy(); }

namespace {

// Only the two procedures below keep an object there.
BaseWindow* served(HWND window) { return reinterpret_cast<BaseWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

}  // namespace

BaseWindow* BaseWindow::Of(HWND window) {
    if (window == nullptr || !IsWindow(window)) return nullptr;
    // A system control or a dialog of another kind keeps something else there.
    const auto procedure = reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC));
    const bool ownDialog =
        reinterpret_cast<DLGPROC>(GetWindowLongPtrW(window, DWLP_DLGPROC)) == &BaseWindow::DialogProcedure;
    if (procedure != &BaseWindow::WindowProcedure && !ownDialog) return nullptr;
    return served(window);
}

void BaseWindow::attach(HWND window, BaseWindow* self, bool dialog) {
    if (self == nullptr) return;
    self->window_ = window;
    self->dialog_ = dialog;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
}

void BaseWindow::create(HINSTANCE instance, const WindowClass& windowClass, const std::string& what, DWORD exStyle,
                        const std::wstring& title, DWORD style, RECT place, HWND parent, HMENU menuOrId) {
    RegisterWindowClass(instance, windowClass, &BaseWindow::WindowProcedure, what);
    // WM_NCCREATE attaches this object, so the window's first messages reach it.
    const HWND made = CreateWindowExW(exStyle, windowClass.name, title.c_str(), style, place.left, place.top,
                                      place.right, place.bottom, parent, menuOrId, instance, this);
    if (made == nullptr) throw LastErrorFailure("Cannot create the " + what + " window");
}

void BaseWindow::letGo() {
    if (window_ != nullptr && IsWindow(window_) && served(window_) == this)
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

void BaseWindow::destroy() {
    const HWND window = window_;
    letGo();
    window_ = nullptr;
    if (window != nullptr && IsWindow(window)) DestroyWindow(window);
}

LRESULT BaseWindow::unhandled(UINT message, WPARAM wParam, LPARAM lParam) const {
    // A dialog procedure leaves the message to the dialog manager by answering FALSE.
    return dialog_ ? FALSE : DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT BaseWindow::failed() {
    window::ShowCurrentFailure(failures_);
    return 0;
}

void BaseWindow::guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        failed();
    }
}

LRESULT BaseWindow::dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool dialog) {
    BaseWindow* self = served(window);
    if (self == nullptr || self->window_ != window)
        return dialog ? FALSE : DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window_ = nullptr;
        self->destroyed();  // self may be gone now
        return dialog ? FALSE : DefWindowProcW(window, message, wParam, lParam);
    }
    if (!self->ready()) return self->unhandled(message, wParam, lParam);
    // The window's one exception boundary: nothing crosses the event loop.
    try {
        return self->handleMessage(message, wParam, lParam);
    } catch (...) {
        // A paint that failed is not asked for again at once, box after box.
        if (message == WM_PAINT) ValidateRect(window, nullptr);
        return self->failed();
    }
}

LRESULT CALLBACK BaseWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        attach(window, static_cast<BaseWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams), false);
    return dispatch(window, message, wParam, lParam, false);
}

INT_PTR CALLBACK BaseWindow::DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) attach(dialog, reinterpret_cast<BaseWindow*>(lParam), true);
    return dispatch(dialog, message, wParam, lParam, true);
}

}  // namespace win32
