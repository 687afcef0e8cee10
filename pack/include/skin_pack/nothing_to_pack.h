#pragma once
// The refusal of a pack that would hold no picture, as every front end says
// it: EDITED shows BASE's pixels throughout.

#include <string>

namespace skin::pack {

// "Not written: EDITED shows the pixels of BASE in every picture; there is
// nothing to pack", with the skins' names as the user gave them.
std::string NothingToPackText(const std::string& base, const std::string& edited);

}  // namespace skin::pack
