#pragma once
// Letter case of names as the system sees it: a name typed in another case
// names the same file where the system ignores case.

#include <string>

namespace skin {

// text (UTF-8) upper-cased as the system upper-cases letters, in every
// script; bytes that are not well-formed UTF-8 pass through as they are.
std::string SystemUpperCase(const std::string& text);

}  // namespace skin
