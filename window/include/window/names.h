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

// The name in a save dialog's name box once the user picks the file type
// toType ("*.png") instead of fromType ("*.bmp"): a name ending in fromType's
// extension (in any letter case) takes toType's instead (Img-5.bmp becomes
// Img-5.png); any other name stays as typed.
std::string NameForType(const std::string& name, const std::string& fromType, const std::string& toType);

// Whether two names are equal once upper-cased.
bool SameNameIgnoringCase(const std::string& a, const std::string& b);

}  // namespace window
