/*
 * Drives the main window in the test's thread by sending it the messages that user actions would
 * produce, then reads the results back from the real controls. The actions that send a command end
 * in pump, which empties the thread's queue so that posted work is finished before the test looks.
 * Answers for dialogs are queued in ui before the command that opens the dialog. The free
 * functions turn a control's text, place and font into values a test can compare.
 */
#include "win32_fixture.h"

#include <filesystem>

#include "menu_bar.h"
#include "skin/utf8_path.h"
#include "support/skin_builder.h"
#include "wide_text.h"

namespace win32test {

std::string TextOf(HWND window) {
    // One character more than the length leaves room for the terminating null, and the returned
    // count then trims it: "abc" gets 4 characters and ends with 3.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return win32::Narrow(text);
}

RECT PlaceOf(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // The RECT is mapped as two points, its corners: a left top of (110, 220) becomes (10, 20)
    // when the parent's client area starts at (100, 200) on the screen.
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    GetObjectW(handle, sizeof(font), &font);
    return font;
}

MainWindowTest::MainWindowTest() {
    form = std::make_unique<win32::TForm1>(GetModuleHandleW(nullptr), ui);
    form->show(SW_SHOWNORMAL);
    pump();
}

void MainWindowTest::TearDown() {
    // The form goes first, so pump then drains what its destruction left queued, and the script is
    // checked last.
    form.reset();
    pump();
    EXPECT_TRUE(ui.scriptFinished()) << "unanswered dialogs: " << ui.unanswered;
}

std::vector<std::string> MainWindowTest::listNames() const {
    const HWND list = control("ListBox1");
    std::vector<std::string> names;
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::wstring name(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, row, 0)) + 1, L'\0');
        name.resize(static_cast<size_t>(SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(name.data()))));
        names.push_back(win32::Narrow(name));
    }
    return names;
}

int MainWindowTest::selectedRow() const {
    return static_cast<int>(SendMessageW(control("ListBox1"), LB_GETCURSEL, 0, 0));
}

void MainWindowTest::menu(std::string_view item) {
    SendMessageW(window(), WM_COMMAND, MAKEWPARAM(win32::MenuItemId(item), 0), 0);
    pump();
}

namespace {
// The popup named menu opened: true when item is enabled in it now.
bool enabledOnOpening(win32::TForm1& form, std::string_view menu, std::string_view item) {
    const HMENU popup = form.menu().popup(menu);
    SendMessageW(form.handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    // For an item the popup lacks, GetMenuState returns -1, whose bits are all set, so it counts
    // as not enabled.
    return (GetMenuState(popup, win32::MenuItemId(item), MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}
}  // namespace

bool MainWindowTest::fileItemEnabled(std::string_view item) { return enabledOnOpening(*form, "File1", item); }

bool MainWindowTest::editItemEnabled(std::string_view item) { return enabledOnOpening(*form, "Edit1", item); }

bool MainWindowTest::press(UINT key, bool ctrl) {
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE held[256];
    std::copy(std::begin(keys), std::end(keys), std::begin(held));
    // The high bit, 0x80, means held down. Without ctrl both entries are cleared, so a Ctrl key
    // really held cannot leak in.
    held[VK_CONTROL] = held[VK_LCONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(held);
    const HWND focus = GetFocus();
    MSG message{focus != nullptr ? focus : control("ListBox1"), WM_KEYDOWN, key, 1,
                static_cast<DWORD>(GetMessageTime()),           {}};
    const bool taken = form->translate(message);
    if (!taken) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    SetKeyboardState(keys);
    pump();
    return taken;
}

void MainWindowTest::click(std::string_view button) {
    const HWND handle = control(button);
    SendMessageW(window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(handle), BN_CLICKED), reinterpret_cast<LPARAM>(handle));
    pump();
}

void MainWindowTest::select(int row) {
    const HWND list = control("ListBox1");
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    // LB_SETCURSEL sends no notification, so the window is told here as a user's choice would tell
    // it.
    SendMessageW(window(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    pump();
}

void MainWindowTest::pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is only remembered, for ended(), and draining goes on.
        if (message.message == WM_QUIT) {
            quit_ = true;
            continue;
        }
        // The form is null during TearDown, and its window may be gone while messages remain. A
        // message that translate takes is not dispatched again.
        if (form && IsWindow(form->handle()) && form->translate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool MainWindowTest::ended() {
    pump();
    return quit_ && !IsWindow(form->handle());
}

std::string MainWindowTest::sampleCopy(const std::string& name) const {
    const std::string copy = dir.file(name);
    testsupport::writeFile(copy, testsupport::readFile(ZORM_SAMPLE_SKIN));
    return copy;
}

std::string MainWindowTest::openSample() {
    const std::string path = sampleCopy();
    ui.fileAnswers.push_back(path);
    menu("Open1");
    return path;
}

std::string MainWindowTest::bmpFile(const std::string& name, int width, int height) const {
    const std::string path = dir.file(name);
    testsupport::writeFile(path, testsupport::makeBmp({.width = width, .height = height, .bitsPerPixel = 24}));
    return path;
}

std::string MainWindowTest::upload(int row, int width, int height) {
    const std::string path = bmpFile("new-" + std::to_string(row) + ".bmp", width, height);
    select(row);
    ui.fileAnswers.push_back(path);
    click("Button2");
    return path;
}

}  // namespace win32test
