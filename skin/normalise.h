#pragma once
#include <vector>

namespace skin {

// Cuts a stored BMP image to its headers plus exactly the pixel rows its info
// header describes and rewrites its file-size and image-size fields, in place.
// Raises the read error when the rows run short.
void NormaliseStoredPicture(std::vector<unsigned char>& buffer);

}  // namespace skin
