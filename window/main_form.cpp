#include "window/main_form.h"

#include <cctype>

namespace window::form {

std::string CaptionWithAccessKey(const MenuEntry& entry) {
    std::string marked;
    marked.reserve(entry.caption.size() + 2);
    bool keyMarked = entry.accessKey == '\0';
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    for (const char c : entry.caption) {
        if (!keyMarked && lower(c) == lower(entry.accessKey)) {
            marked += '&';
            keyMarked = true;
        }
        if (c == '&') marked += '&';
        marked += c;
    }
    return marked;
}

const MenuEntry* FindMenuEntry(std::string_view name) {
    for (const MenuEntry& entry : kMenu)
        if (entry.name == name) return &entry;
    return nullptr;
}

}  // namespace window::form
