#pragma once
// The base of every window of the program (the main window, About, the
// overview, the side-by-side window, the picture view, the import dialog).
// It owns the one window procedure: the object a window serves is kept with
// the window (GWLP_USERDATA) from its first message on, and every message is
// handled inside the window's exception boundary, so a failure in any
// window, painting included, is shown and the event loop carries on.

#include <windows.h>

#include <functional>
#include <string>

#include "window/user_interaction.h"
#include "window_class.h"

namespace win32 {

class BaseWindow {
public:
    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;

    HWND handle() const { return window_; }

    // The object window serves; nullptr for a window that is not one of the
    // program's own, or whose object has let go of it.
    static BaseWindow* Of(HWND window);
    // The procedures every class and dialog of the program runs.
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // failures shows what escapes a handler.
    explicit BaseWindow(window::UserInteraction& failures) : failures_(failures) {}
    // The window goes with its object (if the system has not taken it down already).
    virtual ~BaseWindow();

    // Registers windowClass (once per kind) and creates a window of it that
    // this object serves, at place's left and top with place's right and
    // bottom as its width and height (CreateWindowExW's four numbers);
    // throws "Cannot create the <what> window".
    void create(HINSTANCE instance, const WindowClass& windowClass, const std::string& what, DWORD exStyle,
                const std::wstring& title, DWORD style, RECT place, HWND parent, HMENU menuOrId);
    // No message reaches this object any more; the window stays.
    void letGo();
    // letGo(), then the window is destroyed.
    void destroy();

    // A message for the window. Dialogs answer as a dialog procedure does
    // (TRUE when handled, the result in DWLP_MSGRESULT).
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // What the system does with a message the window leaves alone.
    LRESULT unhandled(UINT message, WPARAM wParam, LPARAM lParam) const;
    // False while the object is not ready for messages (being built or taken
    // down): the system handles them.
    virtual bool ready() const { return true; }
    // The window is being destroyed (WM_NCDESTROY); the object no longer
    // serves it. The object may delete itself here.
    virtual void destroyed() {}
    // Runs inside the exception handler when a handler failed: by default the
    // failure is shown. The answer to the message that failed.
    virtual LRESULT failed();
    // Runs work inside the window's exception boundary (for a subclassed
    // control's procedure, say).
    void guarded(const std::function<void()>& work);

    window::UserInteraction& failures() const { return failures_; }

private:
    static void attach(HWND window, BaseWindow* self, bool dialog);
    static LRESULT dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool dialog);

    window::UserInteraction& failures_;
    HWND window_ = nullptr;
    bool dialog_ = false;
};

}  // namespace win32
