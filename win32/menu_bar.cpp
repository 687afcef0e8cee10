/*
 * Turns the kMenu table into a Win32 menu bar with an accelerator table and item icons. An entry's
 * index in kMenu ties the parts together: command ids are a base plus that index, and popups_ and
 * icons_ are addressed by it. The constructor walks the table once, making popups and items and
 * collecting shortcuts. setDpi then supplies the icons and can run again whenever the DPI changes.
 */
#include "menu_bar.h"

#include <string>

#include "dpi_scaling.h"
#include "resource_pictures.h"
#include "wide_text.h"

namespace win32 {

namespace {

using window::form::kMenu;

// Command ids: menu items from 200, their shortcuts from 300, by entry index.
constexpr UINT kFirstItemId = 200;
constexpr UINT kFirstShortcutId = 300;
// Keeps the two id ranges apart: with at most 100 entries the last item id is 299, just below the
// first shortcut id.
static_assert(kMenu.size() <= kFirstShortcutId - kFirstItemId);

// The first match wins, so an entry that repeats an earlier name can't be found by it.
int entryIndex(std::string_view name) {
    for (size_t i = 0; i < kMenu.size(); ++i)
        if (kMenu[i].name == name) return static_cast<int>(i);
    return -1;
}

bool isSeparator(const window::form::MenuEntry& entry) { return entry.caption == "-"; }

// The caption with its access key marked (shown underlined), then the shortcut.
std::wstring itemText(const window::form::MenuEntry& entry) {
    std::wstring text = Widen(window::form::CaptionWithAccessKey(entry));
    if (!entry.shortcut.empty()) text += L'\t' + Widen(entry.shortcut);
    return text;
}

}  // namespace

UINT MenuItemId(std::string_view name) {
    const int index = entryIndex(name);
    return index < 0 ? 0 : kFirstItemId + static_cast<UINT>(index);
}

UINT ShortcutId(std::string_view name) {
    const int index = entryIndex(name);
    return index < 0 ? 0 : kFirstShortcutId + static_cast<UINT>(index);
}

std::optional<MenuCommandOf> MenuCommandOfId(UINT id) {
    // The range is checked before the subtraction because UINT would wrap below the base. Id 203
    // gives entry 3 as a menu choice, 303 the same entry as a shortcut.
    if (id >= kFirstItemId && id < kFirstItemId + kMenu.size()) return MenuCommandOf{&kMenu[id - kFirstItemId], false};
    if (id >= kFirstShortcutId && id < kFirstShortcutId + kMenu.size())
        return MenuCommandOf{&kMenu[id - kFirstShortcutId], true};
    return std::nullopt;
}

std::optional<ACCEL> ParseShortcut(std::string_view shortcut, UINT command) {
    ACCEL accel{};
    accel.fVirt = FVIRTKEY;
    accel.cmd = static_cast<WORD>(command);
    // Strips modifiers in whatever order they come, until the bare key is left. The match is
    // case-sensitive.
    for (;;) {
        if (shortcut.starts_with("Ctrl+")) {
            accel.fVirt |= FCONTROL;
            shortcut.remove_prefix(5);
        } else if (shortcut.starts_with("Shift+")) {
            accel.fVirt |= FSHIFT;
            shortcut.remove_prefix(6);
        } else if (shortcut.starts_with("Alt+")) {
            accel.fVirt |= FALT;
            shortcut.remove_prefix(4);
        } else {
            break;
        }
    }
    if (shortcut.size() == 1 &&
        ((shortcut[0] >= 'A' && shortcut[0] <= 'Z') || (shortcut[0] >= '0' && shortcut[0] <= '9'))) {
        accel.key = static_cast<WORD>(shortcut[0]);  // letters' and digits' virtual keys are their upper-case codes
        return accel;
    }
    // A lone "F" was already taken as a letter above. At most two digits follow, so number stays
    // below 100.
    if (shortcut.size() >= 2 && shortcut.size() <= 3 && shortcut[0] == 'F') {
        int number = 0;
        for (const char digit : shortcut.substr(1)) {
            if (digit < '0' || digit > '9') return std::nullopt;
            number = number * 10 + (digit - '0');
        }
        if (number < 1 || number > 24) return std::nullopt;
        // The function keys' codes are consecutive: "F12" gives number 12, hence VK_F1 + 11, which
        // is VK_F12.
        accel.key = static_cast<WORD>(VK_F1 + number - 1);
        return accel;
    }
    return std::nullopt;
}

MenuBar::MenuBar(HINSTANCE instance) : instance_(instance), popups_(kMenu.size(), nullptr), icons_(kMenu.size()) {
    bar_ = CreateMenu();
    if (bar_ == nullptr) throw LastErrorFailure("Cannot create the menu");
    std::vector<ACCEL> keys;
    for (size_t i = 0; i < kMenu.size(); ++i) {
        const window::form::MenuEntry& entry = kMenu[i];
        if (entry.parent.empty()) {
            popups_[i] = CreatePopupMenu();
            AppendMenuW(bar_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popups_[i]), itemText(entry).c_str());
            continue;
        }
        // A popup exists only once its own entry has been handled, so a parent must precede its
        // children in kMenu. Otherwise the child is skipped, along with its shortcut.
        HMENU parent = popup(entry.parent);
        if (parent == nullptr) continue;
        if (isSeparator(entry)) {
            AppendMenuW(parent, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        AppendMenuW(parent, MF_STRING, MenuItemId(entry.name), itemText(entry).c_str());
        // An empty shortcut parses to nothing, so such items add no key.
        if (const std::optional<ACCEL> key = ParseShortcut(entry.shortcut, ShortcutId(entry.name)))
            keys.push_back(*key);
    }
    if (!keys.empty()) accelerators_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

MenuBar::~MenuBar() {
    if (accelerators_ != nullptr) DestroyAcceleratorTable(accelerators_);
    if (bar_ != nullptr) DestroyMenu(bar_);  // with its popups
    // Destroying a menu doesn't free its items' bitmaps, so they are deleted here, after the menu
    // that used them.
    for (HBITMAP icon : icons_)
        if (icon != nullptr) DeleteObject(icon);
}

HMENU MenuBar::popup(std::string_view name) const {
    const int index = entryIndex(name);
    return index < 0 ? nullptr : popups_[static_cast<size_t>(index)];
}

void MenuBar::setDpi(UINT dpi) {
    const int size = Scaled(16, dpi);
    for (size_t i = 0; i < kMenu.size(); ++i) {
        const window::form::MenuEntry& entry = kMenu[i];
        if (entry.icon < 0) continue;
        HMENU parent = popup(entry.parent);
        if (parent == nullptr) continue;
        HBITMAP icon = MenuIconBitmap(instance_, entry.icon, size);
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_BITMAP;
        item.hbmpItem = icon;
        // FALSE looks the item up by command id rather than by position.
        SetMenuItemInfoW(parent, MenuItemId(entry.name), FALSE, &item);
        // The old bitmap goes only after the item has been given the new one. On the first call
        // there is none.
        if (icons_[i] != nullptr) DeleteObject(icons_[i]);
        icons_[i] = icon;
    }
}

}  // namespace win32
