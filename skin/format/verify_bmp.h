#pragma once
// The picture half of VerifySkin: checks one stored BMP image as the loader
// will see it (normalisation, then decoding) and against its record's fields.

#include <cstdint>
#include <vector>

#include "skin/verify.h"

namespace skin {

void VerifyStoredPicture(size_t picture, uint16_t recordWidth, uint16_t recordHeight, std::vector<unsigned char> bmp,
                         std::vector<Finding>& findings);

}  // namespace skin
