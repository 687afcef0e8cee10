/*
 * Upper-cases UTF-8 text through UTF-16, returning the input unchanged when it is empty or when
 * widening or case mapping reports no length.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "skin/name_case.h"

namespace skin {

std::string SystemUpperCase(const std::string& text) {
    if (text.empty()) return text;
    // Explicit lengths keep a terminating zero out of every count: "é" is two bytes here and gives
    // wideLength 1. With flags 0, malformed bytes become U+FFFD instead of failing.
    const int wideLength = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (wideLength <= 0) return text;
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), wideLength);
    // Upper-cased by the system's own rules, as a Windows program compares names.
    const int upperLength = LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, wide.data(), wideLength, nullptr, 0);
    if (upperLength <= 0) return text;
    std::wstring upperWide(static_cast<size_t>(upperLength), L'\0');
    LCMapStringW(LOCALE_USER_DEFAULT, LCMAP_UPPERCASE, wide.data(), wideLength, upperWide.data(), upperLength);
    // Measured afresh, since upper-casing can change the UTF-8 byte count; CP_UTF8 requires the
    // last two arguments to be null.
    const int length = WideCharToMultiByte(CP_UTF8, 0, upperWide.data(), upperLength, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, upperWide.data(), upperLength, result.data(), length, nullptr, nullptr);
    return result;
}

}  // namespace skin
