#pragma once
// SHA-256, as the mod pack's manifest records its digests: 64 lower-case
// hexadecimal digits.

#include <string>

#include "skin/byte_view.h"

namespace skin::pack {

std::string Sha256Hex(ByteView bytes);

}  // namespace skin::pack
