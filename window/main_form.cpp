/*
 * Searches the form's tables from the first entry on: a label leads to its control's name, a
 * command to its menu item's name and back, a name to its menu entry. What has no match comes back
 * as an empty view, nullopt or nullptr.
 */
#include "window/main_form.h"

#include <cctype>

namespace window::form {

std::string CaptionWithAccessKey(const MenuEntry& entry) {
    std::string marked;
    marked.reserve(entry.caption.size() + 2);
    // Without an access key the search for its letter counts as finished.
    bool keyMarked = entry.accessKey == '\0';
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    for (const char c : entry.caption) {
        if (!keyMarked && lower(c) == lower(entry.accessKey)) {
            marked += '&';
            keyMarked = true;
        }
        // A literal ampersand is doubled: "Cut & Paste" with key P becomes "Cut && &Paste".
        if (c == '&') marked += '&';
        marked += c;
    }
    return marked;
}

std::string_view ControlOf(ValueLabel label) {
    for (const LabelControl& shown : kValueLabels)
        if (shown.label == label) return shown.control;
    return {};
}

std::string_view MenuItemOf(MenuCommand command) {
    for (const CommandItem& item : kMenuCommands)
        if (item.command == command) return item.item;
    return {};
}

std::optional<MenuCommand> CommandOf(std::string_view item) {
    for (const CommandItem& entry : kMenuCommands)
        if (entry.item == item) return entry.command;
    return std::nullopt;
}

const MenuEntry* FindMenuEntry(std::string_view name) {
    for (const MenuEntry& entry : kMenu)
        if (entry.name == name) return &entry;
    return nullptr;
}

}  // namespace window::form
