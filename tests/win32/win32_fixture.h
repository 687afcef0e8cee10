#pragma once
// The Win32 main window in the test's own process, driven by the messages
// the system sends for the user's actions (menu commands, shortcuts, list
// notifications, button clicks, drops, closing), with dialogs and boxes
// answered by a script. Texts are read back from the controls themselves.

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "main_window.h"
#include "support/scripted_dialogs.h"
#include "support/test_support.h"

namespace win32test {

inline const std::string kTitle = "ZORM Skin Manager v1.1";
inline const std::string kBytes = " bytes";
inline const std::string kByteWord = " \u0431\u0430\u0439\u0442";  // after a replacement

// A window's text, UTF-8.
std::string TextOf(HWND window);
// A child window's rectangle in its parent's client coordinates.
RECT PlaceOf(HWND child);
// The font a control draws with.
LOGFONTW FontOf(HWND control);

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest();
    // Takes the window down and checks that the script was played out: no
    // dialog came that the test did not answer, and no answer was left over.
    void TearDown() override;

    HWND window() const { return form->handle(); }
    HWND control(std::string_view name) const { return form->control(name); }
    std::string text(std::string_view control) const { return TextOf(form->control(control)); }
    std::vector<std::string> listNames() const;
    int selectedRow() const;

    // A menu item chosen with the mouse.
    void menu(std::string_view item);
    // The File menu opened: true when item is enabled in it now.
    bool fileItemEnabled(std::string_view item);
    // The same for the Edit menu.
    bool editItemEnabled(std::string_view item);
    // A key pressed in the focused control (Ctrl held when ctrl), through the
    // message loop's translation; true when the window took it.
    bool press(UINT key, bool ctrl = false);
    void click(std::string_view button);
    // The user selects row of the list (a click or an arrow key).
    void select(int row);
    // Dispatches what was posted, as the event loop would.
    void pump();
    // The run ended: the window is gone and the event loop was told to stop.
    bool ended();

    // examples/sample.gcf copied into the temporary folder.
    std::string sampleCopy(const std::string& name = "sample.gcf") const;
    // Answers the open dialog with a copy of the sample and runs File > Open.
    std::string openSample();
    // A 24-bit BMP file of the given size in the temporary folder.
    std::string bmpFile(const std::string& name, int width, int height) const;
    // Selects row and replaces its picture by a width x height BMP through Upload.
    std::string upload(int row, int width, int height);

    testsupport::TempDir dir;
    testsupport::ScriptedDialogs ui;
    std::unique_ptr<win32::TForm1> form;

private:
    bool quit_ = false;
};

}  // namespace win32test
