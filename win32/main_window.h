#pragma once
// The main window (Form1) in Win32: the skin information, the picture list,
// the picture panel, the progress bar and the menu, built from the form's
// table (window/main_form.h). It only shows: window::SkinManager decides
// every command's flow, and the window forwards its events there (menu
// items and shortcuts, the list, the buttons, drops, closing) and shows what
// the manager tells it through window::WindowView. Every handler runs
// through the window's one exception boundary.

#include <windows.h>

#include <shellapi.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "about_window.h"
#include "base_window.h"
#include "dpi_scaling.h"
#include "form_controls.h"
#include "menu_bar.h"
#include "overview_window.h"
#include "window/skin_manager.h"
#include "window/window_view.h"

namespace win32 {

class TForm1 final : public BaseWindow, public window::WindowView {
public:
    // Creates the main window (hidden) and the hidden About window.
    TForm1(HINSTANCE instance, window::UserInteraction& interaction);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    using BaseWindow::handle;
    window::SkinManager& manager() { return *manager_; }
    // A control of the form by its name in window::form::kControls.
    HWND control(std::string_view name) const { return (*controls_)[name]; }
    const FormControls& controls() const { return *controls_; }
    PictureView& pictureView() const { return *controls_->picture("Image1"); }
    const MenuBar& menu() const { return *menu_; }
    TForm2& about() { return *about_; }
    OverviewWindow& overview() { return *overview_; }
    UINT dpi() const { return dpi_; }

    // Shows the window centred on its screen, with the keyboard focus in ListBox1.
    void show(int showCommand = SW_SHOWNORMAL);
    // Opens path through the Open command's own path once the event loop runs.
    void openAtStartup(const std::string& path);
    // The message loop's part before dispatching: the shortcuts and dialog
    // keys of the main window, About's and the overview's dialog keys.
    bool translate(MSG& message);

    // window::WindowView
    void setLabel(window::ValueLabel label, const std::string& text) override;
    void clearList() override;
    void appendListItems(const std::vector<std::string>& names) override;
    void selectListRow(int row) override;
    void showPicture(const skin::Bitmap& picture) override;
    void setProgressRange(int minimum, int maximum, int position) override;
    void setProgressPosition(int position, bool paintNow) override;
    void enableMenuItem(window::MenuCommand item, bool enabled) override;
    void setMainWindowEnabled(bool enabled) override;
    void showAbout() override;
    void hideAbout() override;
    void endRun() override;
    void showOverview() override;
    void overviewChanged() override;
    void overviewPictureChanged(int index) override;
    void overviewMarkChanged() override;
    void showSideBySide(const window::SideBySide& shown) override;

private:
    struct Drop {
        std::vector<std::string> paths;
        bool overPanel;
    };

    static LRESULT CALLBACK listProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                          DWORD_PTR data);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Until the window's parts exist, and while it is taken down, the system handles everything.
    bool ready() const override { return manager_ != nullptr; }
    void command(UINT id, UINT notification, HWND from);
    void menuCommand(const window::form::MenuEntry& entry, bool shortcut);
    void drop(HDROP files);
    bool overPanel(POINT point) const;
    void applyDpi(UINT dpi);
    void fitClientArea(const POINT* topLeft);

    HINSTANCE instance_;
    window::UserInteraction& interaction_;
    UINT dpi_ = kDefaultDpi;
    SIZE outerSize_{0, 0};  // the window's size for the form's client area
    FontHandle font_;
    std::unique_ptr<MenuBar> menu_;
    std::unique_ptr<FormControls> controls_;
    std::unique_ptr<window::SkinManager> manager_;
    std::unique_ptr<OverviewWindow> overview_;
    std::unique_ptr<TForm2> about_;
    std::optional<int> pendingProgress_;  // a position not shown yet
    HWND focus_ = nullptr;                // the control to focus when the window is activated again
    std::deque<std::string> startupSkins_;
    std::deque<Drop> drops_;
};

// Runs the event loop until the main window ends the run; the exit status.
int RunMessageLoop(TForm1& form);

}  // namespace win32
