#include "skin_pack/nothing_to_pack.h"

namespace skin::pack {

std::string NothingToPackText(const std::string& base, const std::string& edited) {
    return "Not written: " + edited + " shows the pixels of " + base + " in every picture; there is nothing to pack";
}

}  // namespace skin::pack
