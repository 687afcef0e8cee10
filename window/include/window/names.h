#pragma once
// The rules on names the commands apply to what the user typed: the
// extension a command adds and the upper-cased comparison of Save as (the
// name Save as suggests is the core's skin::SuggestedSaveName). Characters
// are counted, not bytes (names are UTF-8).

#include <string>

namespace window {

// text upper-cased as the system upper-cases letters (every script, not only
// ASCII).
std::string UpperCase(const std::string& text);

// name unless its last 4 characters, upper-cased, are upperExtension (".BMP");
// then name + the extension in lower case (".bmp").
std::string WithExtension(const std::string& name, const std::string& upperExtension);

// Whether two names are equal once upper-cased.
bool SameNameIgnoringCase(const std::string& a, const std::string& b);

}  // namespace window
