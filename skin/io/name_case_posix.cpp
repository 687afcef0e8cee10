/*
 * Upper-cases UTF-8 text one character at a time: each is decoded to a code point, mapped, and
 * encoded again. ASCII letters are mapped by arithmetic and the rest through a C.UTF-8 locale, so
 * the program's current locale has no influence. A byte that fails to decode is copied unchanged.
 */
#include <locale.h>

#include <clocale>
#include <cwctype>
#include <string>

#include "skin/name_case.h"

namespace skin {

namespace {

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// One UTF-8 character at text[at]: its code point and length, or nothing for
// a byte that does not start a well-formed character (passed through as it is).
bool decode(const std::string& text, size_t at, char32_t& code, size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        code = lead;
        length = 1;
        return true;
    }
    // Leads 0x80 to 0xC1 are refused: they are continuation bytes, or could only start an overlong
    // form of an ASCII character.
    if (lead >= 0xC2 && lead < 0xE0) length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead < 0xF0) length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead < 0xF5) length = 4, code = lead & 0x07;
    else return false;
    if (at + length > text.size()) return false;
    for (size_t i = 1; i < length; ++i) {
        if (!isContinuation(text[at + i])) return false;
        // Each continuation byte adds six bits: for C3 A9, 0x03 shifted gives 0xC0, and 0x29 makes
        // it U+00E9.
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
    // Created once on first use and kept for the life of the program; null if the system lacks
    // this locale, and then only ASCII letters change case.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

std::string SystemUpperCase(const std::string& text) {
    const locale_t locale = unicodeLocale();
    std::string result;
    result.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        char32_t code = 0;
        size_t length = 0;
        if (!decode(text, at, code, length)) {
            // Advances a single byte, so decoding can pick up again at the very next one.
            result += text[at++];
            continue;
        }
        if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
        else if (code >= 0x80 && locale != static_cast<locale_t>(nullptr))
            code = static_cast<char32_t>(towupper_l(static_cast<wint_t>(code), locale));
        // The result may take a different number of bytes than the source character, so at
        // advances by the decoded length, not the encoded one.
        encode(code, result);
        at += length;
    }
    return result;
}

}  // namespace skin
