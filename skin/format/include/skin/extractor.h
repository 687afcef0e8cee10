#pragma once
#include <string>

#include "skin/byte_stream.h"
#include "skin/observer.h"
#include "skin/picture_table.h"

namespace skin {

// Copies every stored BMP image of the opened skin file, byte for byte, to
// folder/Img-N.bmp (PictureFolder: the folder is made with every missing
// level). Walks only the entries the load filled, the one a part-way load
// failed at included (WriteStoredPictures).
void ExtractAllPictures(const SkinDocument& doc, ByteStream& skinFile, const std::string& folder,
                        SkinObserver& observer = silentObserver());

}  // namespace skin
