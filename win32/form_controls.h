#pragma once
// The controls of a form table (window::form::kControls, kAboutControls)
// made as Win32 child windows of one window, and placed at the window's DPI.
// A control inside a frame is a child of the window too, placed at the
// frame's place plus its own, so that its notifications reach the window.
// Frames are group boxes, labels static controls (a label of width 0 fits
// its text), the list a list box, buttons push buttons, the picture a
// PictureView and the progress bar common controls' progress bar.

#include <windows.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "picture_view.h"
#include "window/main_form.h"

namespace win32 {

class FormControls {
public:
    // Creates every control of table, in order, with ids from firstId by
    // table index; a button named in defaultButton gets IDOK and is the
    // default button. A picture's failure to paint is shown by failures.
    FormControls(HINSTANCE instance, HWND window, std::span<const window::form::Control> table, int firstId,
                 window::UserInteraction& failures, std::string_view defaultButton = {});
    FormControls(const FormControls&) = delete;
    FormControls& operator=(const FormControls&) = delete;

    // The control named name; nullptr for a name the table does not hold.
    HWND operator[](std::string_view name) const;
    int idOf(std::string_view name) const;
    PictureView* picture(std::string_view name) const;

    // Where control lies in the window's client area at dpi (width 0 for a
    // label that fits its text: the text's width then).
    RECT placeOf(const window::form::Control& control, UINT dpi) const;

    // Places every control for dpi and gives it font (or the font set for it).
    void layout(UINT dpi, HFONT font);
    void setFont(std::string_view name, HFONT font);
    // Sets a label's text and fits the label to it.
    void setText(std::string_view name, const std::wstring& text);

    // Frames go below everything, and the tab stops follow names' order.
    void arrange(std::initializer_list<std::string_view> tabOrder);

private:
    struct Made {
        const window::form::Control* control;
        HWND handle;
        HFONT font;  // its own font, or nullptr for the form's
    };
    const Made* find(std::string_view name) const;
    // The place for the label's text as it is, or as it will be.
    RECT placeOf(const window::form::Control& control, UINT dpi, const std::wstring& text) const;
    void place(const Made& made) const;
    void place(const Made& made, const std::wstring& text) const;

    HWND window_;
    std::span<const window::form::Control> table_;
    int firstId_;
    std::vector<Made> made_;
    std::vector<std::unique_ptr<PictureView>> pictures_;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    HFONT font_ = nullptr;
};

}  // namespace win32
