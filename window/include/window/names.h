#pragma once
// The rules on names the commands apply to what the user typed: the
// extension a command adds, the upper-cased comparison of Save as, and the
// name Save as suggests. Characters are counted, not bytes (names are UTF-8).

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

// The name Save as suggests: the path without its 4-character extension
// followed by "_new.gcf" (night.gcf -> night_new.gcf), or the whole path
// followed by "_new.gcf" when the file name has no such extension
// (night.skin -> night.skin_new.gcf).
std::string SuggestedSaveName(const std::string& skinPath);

}  // namespace window
