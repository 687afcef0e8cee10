#pragma once
// The About window (Form2): the logo, the title in Arial bold, the
// description, the author and contact lines and Ok, built from
// window::form::kAboutControls. A single fixed border and no border icons at
// all; created hidden with the main window and kept for the whole run. Ok,
// Esc and the system's close keystroke all act as Ok (the callback), so the
// main window never stays disabled.

#include <windows.h>

#include <functional>
#include <memory>
#include <string_view>

#include "base_window.h"
#include "dpi_scaling.h"
#include "form_controls.h"

namespace win32 {

class TForm2 final : public BaseWindow {
public:
    // A failure in the window is shown by failures.
    TForm2(HINSTANCE instance, HWND owner, std::function<void()> ok, window::UserInteraction& failures);
    ~TForm2() override;
    HWND control(std::string_view name) const { return (*controls_)[name]; }
    const FormControls& controls() const { return *controls_; }

    // Shows the window centred on its screen with Ok focused; hides it.
    void show();
    void hide();
    // The dialog keys (Tab, Enter, Esc) of a message meant for this window.
    bool translate(MSG& message);

private:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool ready() const override { return controls_ != nullptr; }
    void FormCreate();
    void applyDpi(UINT dpi);
    void fitAndCentre();

    HINSTANCE instance_;
    std::function<void()> ok_;
    std::unique_ptr<FormControls> controls_;
    UINT dpi_ = kDefaultDpi;
    FontHandle font_;
    FontHandle titleFont_;
};

}  // namespace win32
