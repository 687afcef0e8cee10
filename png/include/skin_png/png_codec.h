#pragma once
// PNG in and out for the round trip (export, import, download), beside the
// skin core, which stays standard library only. The interface speaks only of
// the core's RGBA pictures, so that whatever builds the PNG library (the
// system's, or one compiled from source) nothing else changes.

#include <cstddef>
#include <string>
#include <vector>

#include "skin/observer.h"
#include "skin/picture_table.h"
#include "skin/rgba_picture.h"

namespace skinpng {

// Decodes PNG bytes into 8-bit RGBA; 16-bit samples are rounded to 8 bits.
// hasAlpha is set when the PNG carries alpha (an alpha channel or a
// transparency chunk) that is not opaque everywhere. Raises skin::SkinError
// (InvalidImage) "PNG image is not valid (<why>)" for bytes that do not
// decode (a CRC error in a critical chunk, no IEND, ...), and, before
// allocating them, for a picture whose decoded pixels (RGBA at the file's 8
// or 16 bits) would exceed skin::kMaxDecodedPixelBytes or whose rows are more
// than the file's bytes can inflate to.
skin::RgbaPicture DecodePng(const std::vector<unsigned char>& bytes);

// Encodes an RGBA picture as an 8-bit PNG: RGB, or RGBA when it has alpha.
std::vector<unsigned char> EncodePng(const skin::RgbaPicture& picture);

// Writes the PNG of picture to path through a temporary file beside it.
void WritePngFile(const std::string& path, const skin::RgbaPicture& picture);

// Writes every decoded picture of doc as folder/Img-N.png, with alpha where
// the picture has it (skin::ToRgba), through skin::PictureFolder and
// skin::WriteDecodedPictures: the folder is made with every missing level,
// and an entry whose picture never decoded is passed over. Returns the
// number of files written.
size_t ExportAllPictures(const skin::SkinDocument& doc, const std::string& folder,
                         skin::SkinObserver& observer = skin::silentObserver());

}  // namespace skinpng
