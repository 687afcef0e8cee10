#pragma once
// The main menu built from window::form::kMenu: captions with their
// shortcuts shown ("Open\tCtrl+O"), icons from the menu's image list at the
// window's DPI, and an accelerator table for the shortcuts. A shortcut's
// command id differs from its menu item's, so that a key never runs an item
// without the main window deciding first (the File menu's rule).

#include <windows.h>

#include <optional>
#include <string_view>
#include <vector>

#include "window/main_form.h"

namespace win32 {

// The command id of the menu item named name (0 when there is none) and of
// its shortcut.
UINT MenuItemId(std::string_view name);
UINT ShortcutId(std::string_view name);

struct MenuCommandOf {
    const window::form::MenuEntry* entry;
    bool shortcut;  // the id came from a key, not from the menu
};
// The item a command id belongs to; nothing for other ids.
std::optional<MenuCommandOf> MenuCommandOfId(UINT id);

// "Ctrl+O", "Shift+F5", "F1" as an accelerator entry for command; nothing
// for a text it does not know.
std::optional<ACCEL> ParseShortcut(std::string_view shortcut, UINT command);

class MenuBar {
public:
    explicit MenuBar(HINSTANCE instance);
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // The menu bar (owned here: a window must let go of it before it is destroyed).
    HMENU handle() const { return bar_; }
    // The popup of a top-level entry ("File1", "Edit1", "View1", "N4"); nullptr for others.
    HMENU popup(std::string_view name) const;
    HACCEL accelerators() const { return accelerators_; }
    // Draws the items' icons for dpi.
    void setDpi(UINT dpi);

private:
    HINSTANCE instance_;
    HMENU bar_ = nullptr;
    std::vector<HMENU> popups_;  // by entry index; nullptr for items
    HACCEL accelerators_ = nullptr;
    std::vector<HBITMAP> icons_;
};

}  // namespace win32
