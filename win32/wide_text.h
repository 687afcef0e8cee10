#pragma once
// UTF-8 inside the program, UTF-16 only where Win32 is called: the two
// conversions every view file uses. Neither throws: a byte that is not UTF-8
// or a lone surrogate becomes U+FFFD.

#include <string>
#include <string_view>

namespace win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace win32
