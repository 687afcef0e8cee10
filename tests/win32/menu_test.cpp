// The main menu: built from the form's menu table with shortcuts shown and
// icons, the File and Edit menus' enabling rules when a menu opens and when
// one of its shortcuts is pressed, and the other shortcuts.

#include <atomic>
#include <thread>

#include "menu_bar.h"
#include "wide_text.h"
#include "win32_fixture.h"
#include "window/main_form.h"

namespace win32test {
namespace {

using testsupport::Shown;
using window::form::kMenu;

// Reads up to 127 characters, as the buffer keeps room for the terminator. by decides whether item
// is a position or a command id. If the item is not found the zeroed buffer gives an empty string,
// so a comparison with a caption fails.
std::string menuText(HMENU menu, UINT item, UINT by) {
    wchar_t text[128] = {};
    GetMenuStringW(menu, item, text, 128, by);
    return win32::Narrow(text);
}

TEST_F(MainWindowTest, menuShowsTheFormsItemsWithShortcutsAndIcons) {
    const HMENU bar = GetMenu(window());
    ASSERT_EQ(bar, form->menu().handle());
    std::vector<std::string> tops;
    for (int i = 0; i < GetMenuItemCount(bar); ++i) tops.push_back(menuText(bar, static_cast<UINT>(i), MF_BYPOSITION));
    // Alt+F, Alt+E, Alt+V and Alt+H open them.
    EXPECT_EQ(tops, (std::vector<std::string>{"&File", "&Edit", "&View", "&Help"}));

    for (const window::form::MenuEntry& entry : kMenu) {
        // Entries without a parent are the menus in the bar itself, which the captions above
        // already cover.
        if (entry.parent.empty()) continue;
        const HMENU popup = form->menu().popup(entry.parent);
        ASSERT_NE(popup, nullptr) << entry.name;
        // A separator has no caption, shortcut or icon to compare, so only its popup is checked
        // here.
        if (entry.caption == "-") continue;
        // The caption with its access key marked, which is shown underlined.
        std::string shown = window::form::CaptionWithAccessKey(entry);
        // Windows draws what follows the tab in a column of its own, but GetMenuStringW returns
        // the whole string, tab included.
        if (!entry.shortcut.empty()) shown.append("\t").append(entry.shortcut);
        EXPECT_EQ(menuText(popup, win32::MenuItemId(entry.name), MF_BYCOMMAND), shown) << entry.name;

        MENUITEMINFOW item{};
        // GetMenuItemInfoW fails unless cbSize is set first. The zeroed struct would then leave
        // hbmpItem null, which an entry with an icon reports as a mismatch.
        item.cbSize = sizeof(item);
        item.fMask = MIIM_BITMAP;
        GetMenuItemInfoW(popup, win32::MenuItemId(entry.name), FALSE, &item);
        // Icon 0 counts as an icon; only a negative number means none.
        EXPECT_EQ(item.hbmpItem != nullptr, entry.icon >= 0) << entry.name;
        if (item.hbmpItem == nullptr) continue;
        BITMAP icon{};
        GetObjectW(item.hbmpItem, sizeof(icon), &icon);
        EXPECT_EQ(icon.bmWidth, 16) << entry.name;
        EXPECT_EQ(icon.bmBitsPixel, 32) << entry.name << ": drawn with its alpha";
    }
    // Open, Save as, Extract All Images, -, Import Folder..., Export All as PNG..., Compare with...,
    // (Apply Mod Pack..., Make Mod Pack... in builds with mod packs), -, Exit: the table's items in its order.
    const HMENU file = form->menu().popup("File1");
    // Separators are counted too, because GetMenuItemID takes positions and a separator occupies
    // one.
    int fileItems = 0;
    for (const window::form::MenuEntry& entry : window::form::kMenu) {
        if (entry.parent != "File1") continue;
        if (entry.caption != "-") {
            EXPECT_EQ(GetMenuItemID(file, fileItems), win32::MenuItemId(entry.name)) << entry.name;
        }
        ++fileItems;
    }
    // The loop looks only at positions the table has, so this count is what catches extra items at
    // the end of the popup.
    ASSERT_EQ(GetMenuItemCount(file), fileItems);
    // Nine is the menu without the mod pack items: seven commands and two separators. Exit is then
    // at position 8 and the separator before it at 7.
    ASSERT_GE(fileItems, 9);
    EXPECT_EQ(GetMenuItemID(file, fileItems - 1), win32::MenuItemId("N3")) << "Exit is last";
    EXPECT_EQ(GetMenuState(file, fileItems - 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    // Undo, Redo, -, Revert Picture.
    const HMENU edit = form->menu().popup("Edit1");
    ASSERT_EQ(GetMenuItemCount(edit), 4);
    EXPECT_EQ(GetMenuItemID(edit, 0), win32::MenuItemId("Undo1"));
    EXPECT_EQ(GetMenuItemID(edit, 1), win32::MenuItemId("Redo1"));
    EXPECT_EQ(GetMenuState(edit, 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuItemID(edit, 3), win32::MenuItemId("RevertPicture1"));
}

// The popup menu that Alt+key opens in the main window's menu bar, closed
// again once seen; nullptr when none opens.
HMENU openedByAlt(HWND main, wchar_t key) {
    std::atomic<HMENU> opened{nullptr};
    // Taken before the watcher starts: inside it, this call would name the watcher's own thread,
    // which has no menu window to find.
    const DWORD thread = GetCurrentThreadId();
    // A second thread is needed because SC_KEYMENU runs the menu's modal loop inside SendMessageW,
    // so this thread is held until something closes the menu.
    std::thread watcher([&] {
        // 250 tries with 20 ms between them give up after about five seconds, so a key that opens
        // nothing fails the test instead of hanging it.
        for (int tries = 0; tries < 250 && opened == nullptr; ++tries) {
            EnumThreadWindows(
                thread,
                [](HWND window, LPARAM data) -> BOOL {
                    wchar_t name[16] = {};
                    GetClassNameW(window, name, 16);
                    // #32768 is the system's window class for popup menus. TRUE goes on to the
                    // thread's next window; FALSE below ends the search at the first match.
                    if (!IsWindowVisible(window) || lstrcmpW(name, L"#32768") != 0) return TRUE;
                    *reinterpret_cast<std::atomic<HMENU>*>(data) =
                        reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&opened));
            if (opened == nullptr) Sleep(20);
        }
        // Posted whether or not a popup was found, so that a menu loop without one ends as well
        // and the SendMessageW below returns.
        PostMessageW(main, WM_CANCELMODE, 0, 0);  // closes the menu, as EndMenu does
    });
    // What the system does with Alt+key; back once the menu is closed.
    SendMessageW(main, WM_SYSCOMMAND, SC_KEYMENU, key);
    // The watcher uses opened and main by reference, so it must finish before they go out of
    // scope; destroying a thread not yet joined would also end the program.
    watcher.join();
    return opened;
}

TEST_F(MainWindowTest, altAndAMenusAccessKeyOpensIt) {
    for (const auto& [key, menu] :
         {std::pair{L'f', "File1"}, std::pair{L'e', "Edit1"}, std::pair{L'v', "View1"}, std::pair{L'h', "N4"}}) {
        EXPECT_EQ(openedByAlt(window(), key), form->menu().popup(menu)) << menu;
        pump();
    }
}

TEST_F(MainWindowTest, acceleratorsHoldEveryShortcutOnce) {
    // With a null buffer the call returns the number of entries, which sizes the vector for the
    // second call.
    std::vector<ACCEL> keys(static_cast<size_t>(CopyAcceleratorTableW(form->menu().accelerators(), nullptr, 0)));
    CopyAcceleratorTableW(form->menu().accelerators(), keys.data(), static_cast<int>(keys.size()));
    size_t shortcuts = 0;
    for (const window::form::MenuEntry& entry : kMenu) {
        if (entry.shortcut.empty()) continue;
        ++shortcuts;
        // The expected command comes from ShortcutId, not from the MenuItemId that the menu items
        // carry.
        const std::optional<ACCEL> wanted = win32::ParseShortcut(entry.shortcut, win32::ShortcutId(entry.name));
        ASSERT_TRUE(wanted) << entry.name;
        size_t sameKey = 0;
        bool found = false;
        for (const ACCEL& key : keys) {
            // FNOINVERT does not affect which key press matches, so it is masked out. The other
            // flags must agree: Ctrl+O and O alone are different keys.
            if ((key.fVirt & ~FNOINVERT) != (wanted->fVirt & ~FNOINVERT) || key.key != wanted->key) continue;
            ++sameKey;
            // Kept apart from sameKey: a key shared by two commands gives found true but sameKey
            // 2, and fails only the second check.
            found = found || key.cmd == wanted->cmd;
        }
        EXPECT_TRUE(found) << entry.name;
        EXPECT_EQ(sameKey, 1u) << entry.shortcut << " is taken twice";
    }
    // Every shortcut matched one entry above, so equal counts mean the accelerator table has no
    // entry that the menu table lacks.
    EXPECT_EQ(keys.size(), shortcuts);
}

TEST_F(MainWindowTest, openingTheEditMenuAppliesItsRule) {
    for (const char* item : {"Undo1", "Redo1", "RevertPicture1"}) EXPECT_FALSE(editItemEnabled(item)) << item;
    openSample();
    upload(1, 5, 5);
    EXPECT_TRUE(editItemEnabled("Undo1"));
    EXPECT_FALSE(editItemEnabled("Redo1"));
    EXPECT_TRUE(editItemEnabled("RevertPicture1"));
    // Picture 0 was not replaced, so Revert goes off with the selection, although the upload to
    // picture 1 can still be undone.
    select(0);
    EXPECT_FALSE(editItemEnabled("RevertPicture1"));
    menu("Undo1");
    EXPECT_FALSE(editItemEnabled("Undo1"));
    EXPECT_TRUE(editItemEnabled("Redo1"));
}

TEST_F(MainWindowTest, undoAndRedoKeysApplyTheRuleBeforeTheyAct) {
    openSample();
    select(2);
    const std::string before = text("Label6");
    upload(2, 5, 7);
    // Leaves only what the key presses themselves show for the last check.
    ui.shown.clear();
    EXPECT_TRUE(press('Z', true)) << "taken as a shortcut";
    EXPECT_EQ(text("Label6"), before);
    EXPECT_TRUE(press('Z', true));  // nothing left to undo: the rule disables it
    EXPECT_EQ(text("Label6"), before);
    const HMENU edit = form->menu().popup("Edit1");
    EXPECT_NE(GetMenuState(edit, win32::MenuItemId("Undo1"), MF_BYCOMMAND) & MF_GRAYED, 0u);
    // Redo brings back 5 x 7, which also shows that the second Ctrl+Z left the step to redo in
    // place.
    EXPECT_TRUE(press('Y', true));
    EXPECT_EQ(text("Label6"), "5 x 7");
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(MainWindowTest, everyFileItemIsEnabledUntilTheFileMenuIsFirstOpened) {
    const HMENU file = form->menu().popup("File1");
    // The state is read straight from the menu, without opening it. GetMenuState returns -1 for a
    // missing item, which has the MF_GRAYED bit set, so that fails too.
    for (const char* item :
         {"Open1", "SaveGCFas", "ExtractAllBMP", "ImportFolder", "ExportAllPNG", "CompareWith1", "N3"})
        EXPECT_EQ(GetMenuState(file, win32::MenuItemId(item), MF_BYCOMMAND) & MF_GRAYED, 0u) << item;
}

TEST_F(MainWindowTest, openingTheFileMenuAppliesItsRule) {
    EXPECT_TRUE(fileItemEnabled("Open1"));
    for (const char* item : {"SaveGCFas", "ExtractAllBMP", "ImportFolder", "ExportAllPNG"})
        EXPECT_FALSE(fileItemEnabled(item)) << item;
    EXPECT_TRUE(fileItemEnabled("N3"));

    openSample();
    // An open skin reverses the rule: Open goes off and the four commands that need a skin come
    // on.
    EXPECT_FALSE(fileItemEnabled("Open1"));
    for (const char* item : {"SaveGCFas", "ExtractAllBMP", "ImportFolder", "ExportAllPNG"})
        EXPECT_TRUE(fileItemEnabled(item)) << item;
}

struct ShortcutCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    UINT key;
    bool skinOpen;
    bool opensDialog;  // else nothing is shown
};

class FileShortcut : public MainWindowTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(FileShortcut, appliesTheRuleBeforeItActs) {
    const ShortcutCase& shortcut = GetParam();
    if (shortcut.skinOpen) openSample();
    ui.shown.clear();
    // The cancelled answer means that nothing is opened or saved, so skinOpen still describes the
    // window when the menu is checked below.
    if (shortcut.opensDialog) ui.fileAnswers.push_back(std::nullopt);  // cancelled
    EXPECT_TRUE(press(shortcut.key, true)) << "taken as a shortcut";
    EXPECT_EQ(ui.dialogs().size(), shortcut.opensDialog ? 1u : 0u);
    EXPECT_TRUE(ui.boxes().empty());
    // The key opened the File menu's rule as the menu itself would.
    const HMENU file = form->menu().popup("File1");
    // Open is enabled exactly when no skin is open. With OpenWithSkin the item is grayed and both
    // sides are false; as items start out enabled, the gray shows that the rule ran.
    EXPECT_EQ((GetMenuState(file, win32::MenuItemId("Open1"), MF_BYCOMMAND) & MF_GRAYED) == 0, !shortcut.skinOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FileShortcut,
    ::testing::Values(ShortcutCase{.name = "OpenWithoutSkin", .key = 'O', .skinOpen = false, .opensDialog = true},
                      ShortcutCase{.name = "SaveWithoutSkin", .key = 'S', .skinOpen = false, .opensDialog = false},
                      ShortcutCase{.name = "ExtractWithoutSkin", .key = 'E', .skinOpen = false, .opensDialog = false},
                      ShortcutCase{.name = "ImportWithoutSkin", .key = 'I', .skinOpen = false, .opensDialog = false},
                      ShortcutCase{.name = "OpenWithSkin", .key = 'O', .skinOpen = true, .opensDialog = false},
                      ShortcutCase{.name = "SaveWithSkin", .key = 'S', .skinOpen = true, .opensDialog = true}),
    [](const ::testing::TestParamInfo<ShortcutCase>& p) { return std::string(p.param.name); });

TEST_F(MainWindowTest, exitShortcutEndsTheRun) {
    EXPECT_TRUE(press('X', true));
    EXPECT_TRUE(ended());
}

TEST_F(MainWindowTest, f1ShowsAboutAndCtrlTTheOverview) {
    EXPECT_TRUE(press(VK_F1));
    EXPECT_TRUE(IsWindowVisible(form->about().handle()));
    EXPECT_FALSE(IsWindowEnabled(window()));
    SendMessageW(form->about().handle(), WM_COMMAND, IDOK, 0);
    // Closing About must enable the main window again before the next shortcut is tried on it.
    ASSERT_TRUE(IsWindowEnabled(window()));

    EXPECT_TRUE(press('T', true));
    // The overview has no window handle until it is first shown.
    ASSERT_NE(form->overview().handle(), nullptr);
    EXPECT_TRUE(IsWindowVisible(form->overview().handle()));
}

}  // namespace
}  // namespace win32test
