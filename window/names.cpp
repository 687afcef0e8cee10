#include "window/names.h"

#include <vector>

#include "skin/name_case.h"

namespace window {

namespace {

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offset where the last count characters of text begin (0 when it has
// fewer).
size_t lastCharactersStart(const std::string& text, size_t count) {
    size_t at = text.size();
    while (count > 0 && at > 0) {
        --at;
        while (at > 0 && isContinuation(text[at])) --at;
        --count;
    }
    return at;
}

}  // namespace

std::string UpperCase(const std::string& text) { return skin::SystemUpperCase(text); }

std::string WithExtension(const std::string& name, const std::string& upperExtension) {
    const std::string lastFour = name.substr(lastCharactersStart(name, 4));
    if (UpperCase(lastFour) == upperExtension) return name;
    std::string lower = upperExtension;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name + lower;
}

std::string NameForType(const std::string& name, const std::string& fromType, const std::string& toType) {
    // A type is one pattern "*.ext"; its extension is what follows the '*'.
    const auto extensionOf = [](const std::string& type) {
        return type.starts_with("*.") ? type.substr(1) : std::string();
    };
    const std::string from = extensionOf(fromType);
    const std::string to = extensionOf(toType);
    if (from.empty() || to.empty() || name.size() <= from.size()) return name;
    // The extensions are ASCII, so comparing the last bytes ASCII-wise never
    // splits a character that matches.
    const size_t stem = name.size() - from.size();
    for (size_t i = 0; i < from.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(name[stem + i]) != lower(from[i])) return name;
    }
    return name.substr(0, stem) + to;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) { return UpperCase(a) == UpperCase(b); }

}  // namespace window
