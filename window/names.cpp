#include "window/names.h"

#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <locale.h>
#include <clocale>
#include <cwctype>
#endif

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

#ifdef _WIN32
std::string upper(const std::string& text) {
    if (text.empty()) return text;
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (wideLength <= 0) return text;
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), wideLength);
    // Upper-cased by the system's own rules, as a Windows program compares names.
    const int upperLength = LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, wide.data(), wideLength, nullptr, 0);
    if (upperLength <= 0) return text;
    std::wstring upperWide(static_cast<size_t>(upperLength), L'\0');
    LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, wide.data(), wideLength, upperWide.data(), upperLength);
    const int length = WideCharToMultiByte(CP_UTF8, 0, upperWide.data(), upperLength, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, upperWide.data(), upperLength, result.data(), length, nullptr, nullptr);
    return result;
}
#else
// One UTF-8 character at text[at]: its code point and length, or nothing for
// a byte that does not start a well-formed character (passed through as it is).
bool decode(const std::string& text, size_t at, char32_t& code, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        code = lead;
        length = 1;
        return true;
    }
    if (lead >= 0xC2 && lead < 0xE0) length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead < 0xF0) length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead < 0xF5) length = 4, code = lead & 0x07;
    else return false;
    if (at + length > text.size()) return false;
    for (size_t i = 1; i < length; ++i) {
        if (!isContinuation(text[at + i])) return false;
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    return true;
}

void encode(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The C library's Unicode case table, whatever locale the program runs in.
locale_t unicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

std::string upper(const std::string& text) {
    const locale_t locale = unicodeLocale();
    std::string result;
    result.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t code = 0;
        size_t length = 0;
        if (!decode(text, at, code, length)) {
            result += text[at++];
            continue;
        }
        if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
        else if (code >= 0x80 && locale != static_cast<locale_t>(nullptr))
            code = static_cast<char32_t>(towupper_l(static_cast<wint_t>(code), locale));
        encode(code, result);
        at += length;
    }
    return result;
}
#endif

}  // namespace

std::string UpperCase(const std::string& text) { return upper(text); }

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
