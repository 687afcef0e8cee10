/*
 * Creates the controls of a table as child windows and keeps their places and fonts in step with
 * the window's DPI. The constructor makes the standard controls without a size, so layout() has to
 * follow with a DPI and a font; setText() and setFont() later refit one control from those stored
 * values. Places come from a single calculation that adds the frame's offset, scales and, for
 * fitted labels, measures the text. The table is referred to, not copied, so it must outlive the
 * object.
 */
#include "form_controls.h"

#include <commctrl.h>

#include "dpi_scaling.h"
#include "wide_text.h"

namespace win32 {

namespace {

using window::form::Kind;

struct ControlClass {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

// Picture leaves the switch and gets the plain static class at the end; the constructor never asks
// for it, because it makes a PictureView instead.
ControlClass classOf(Kind kind) {
    switch (kind) {
    case Kind::Frame: return {L"BUTTON", BS_GROUPBOX, 0};
    case Kind::Label: return {L"STATIC", SS_LEFT | SS_NOPREFIX, 0};  // a label that fits its text: see below
    case Kind::List:
        return {L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                WS_EX_CLIENTEDGE};
    case Kind::Button: return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0};
    case Kind::Progress: return {PROGRESS_CLASSW, 0, 0};
    case Kind::Picture: break;  // a PictureView
    }
    return {L"STATIC", 0, 0};
}

// Width 0 in the table is the mark for "as wide as the text"; for any other kind of control a
// width of 0 is taken literally.
bool fitsText(const window::form::Control& control) { return control.kind == Kind::Label && control.width == 0; }

std::wstring textOf(HWND control) {
    // One character more than the text, because GetWindowTextW counts the terminating null in the
    // size it is given but not in its result: "abc" needs 4, returns 3 and is cut back to 3.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

FormControls::FormControls(HINSTANCE instance, HWND window, std::span<const window::form::Control> table, int firstId,
                           window::UserInteraction& failures, std::string_view defaultButton)
    : window_(window), table_(table), firstId_(firstId) {
    for (size_t i = 0; i < table.size(); ++i) {
        const window::form::Control& control = table[i];
        int id = firstId + static_cast<int>(i);
        HWND handle = nullptr;
        if (control.kind == Kind::Picture) {
            pictures_.push_back(
                std::make_unique<PictureView>(instance, window, id, control.width, control.height, failures));
            handle = pictures_.back()->handle();
        } else {
            ControlClass kind = classOf(control.kind);
            // A label that fits its text is one line: were it ever a pixel
            // short, wrapping would drop its last word, clipping drops a pixel.
            if (fitsText(control)) kind.style = (kind.style & ~SS_TYPEMASK) | SS_LEFTNOWORDWRAP;
            if (control.kind == Kind::Button && control.name == defaultButton) {
                kind.style = WS_TABSTOP | BS_DEFPUSHBUTTON;
                // The id by table index is given up here, so that the dialog keys' IDOK reaches
                // the window as this button's command. With firstId 1000 the third control would
                // have been 1002.
                id = IDOK;
            }
            handle = CreateWindowExW(kind.exStyle, kind.className, Widen(control.caption).c_str(),
                                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | kind.style, 0, 0, 0, 0, window,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
            if (handle == nullptr) throw LastErrorFailure("Cannot create " + std::string(control.name));
        }
        // The later control lies above the earlier, as in the form: a value
        // label is read over a long caption beside it.
        SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Keeps the address of the table's own entry, which is why the table's storage must stay
        // where it is.
        made_.push_back({&control, handle, nullptr});
    }
}

const FormControls::Made* FormControls::find(std::string_view name) const {
    for (const Made& made : made_)
        if (made.control->name == name) return &made;
    return nullptr;
}

HWND FormControls::operator[](std::string_view name) const {
    const Made* made = find(name);
    return made == nullptr ? nullptr : made->handle;
}

// Asks the window for its id instead of adding the index to firstId_, since the default button
// carries IDOK. 0 stands for an unknown name.
int FormControls::idOf(std::string_view name) const {
    const Made* made = find(name);
    return made == nullptr ? 0 : GetDlgCtrlID(made->handle);
}

PictureView* FormControls::picture(std::string_view name) const {
    const HWND handle = (*this)[name];
    for (const std::unique_ptr<PictureView>& view : pictures_)
        if (view->handle() == handle) return view.get();
    return nullptr;
}

RECT FormControls::placeOf(const window::form::Control& control, UINT dpi) const {
    const Made* made = find(control.name);
    return placeOf(control, dpi, made == nullptr ? std::wstring() : textOf(made->handle));
}

// Offsets are added before scaling, so rounding happens once: 11 in the frame plus 7 in the
// control is 18, or 27 pixels at 144 dpi, while scaling each first would give 17 + 11 = 28. One
// level of parent is followed. The size is scaled apart from the position, so equal controls stay
// equally large wherever they lie.
RECT FormControls::placeOf(const window::form::Control& control, UINT dpi, const std::wstring& text) const {
    int left = control.left;
    int top = control.top;
    if (!control.parent.empty()) {
        for (const window::form::Control& frame : table_) {
            if (frame.name != control.parent) continue;
            left += frame.left;
            top += frame.top;
        }
    }
    int width = Scaled(control.width, dpi);
    if (fitsText(control)) {
        const Made* made = find(control.name);
        // Measured in the font the label is drawn with: its own if setFont() gave one, else the
        // form's.
        const HFONT font = made != nullptr && made->font != nullptr ? made->font : font_;
        width = made == nullptr ? 0 : static_cast<int>(TextExtent(made->handle, font, text).cx);
    }
    const int x = Scaled(left, dpi);
    const int y = Scaled(top, dpi);
    return {x, y, x + width, y + Scaled(control.height, dpi)};
}

void FormControls::place(const Made& made) const { place(made, textOf(made.handle)); }

void FormControls::place(const Made& made, const std::wstring& text) const {
    const RECT rect = placeOf(*made.control, dpi_, text);
    SetWindowPos(made.handle, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The DPI and font are stored first because place() reads them through placeOf(). The controls
// take their font without redrawing, and the invalidation at the end repaints them together. The
// fonts are not owned here, so the caller keeps them alive while the controls use them.
void FormControls::layout(UINT dpi, HFONT font) {
    dpi_ = dpi;
    font_ = font;
    for (const Made& made : made_) {
        SendMessageW(made.handle, WM_SETFONT, reinterpret_cast<WPARAM>(made.font != nullptr ? made.font : font), FALSE);
        place(made);
    }
    InvalidateRect(window_, nullptr, TRUE);
}

void FormControls::setFont(std::string_view name, HFONT font) {
    for (Made& made : made_) {
        if (made.control->name != name) continue;
        made.font = font;
        SendMessageW(made.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        place(made);
    }
}

void FormControls::setText(std::string_view name, const std::wstring& text) {
    const Made* made = find(name);
    if (made == nullptr) return;
    // Fitted to the new text before it is set: a static control draws its
    // text as soon as it is set, wrapped at the width it has then, and a
    // wider label repaints only the strip it gained.
    place(*made, text);
    SetWindowTextW(made->handle, text.c_str());
    RedrawWindow(made->handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// Frames are sent to the bottom first, so they cannot cover what lies inside them. Each named
// control is then put directly behind the one before: for A, B, C, A goes to the top, B behind A
// and C behind B. An unknown name is skipped without breaking the chain.
void FormControls::arrange(std::initializer_list<std::string_view> tabOrder) {
    for (const Made& made : made_)
        if (made.control->kind == Kind::Frame)
            SetWindowPos(made.handle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Dialog keys walk the tab stops in Z order, first to last.
    HWND previous = HWND_TOP;
    for (const std::string_view name : tabOrder) {
        const HWND handle = (*this)[name];
        if (handle == nullptr) continue;
        SetWindowPos(handle, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = handle;
    }
}

}  // namespace win32
