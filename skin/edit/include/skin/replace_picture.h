#pragma once
// The one way a picture of an opened skin is replaced: the window's upload,
// gcftool's --replace and the folder import all come here; and the way one
// is put back as it was opened.

#include <cstddef>
#include <string>
#include <vector>

#include "skin/picture_table.h"
#include "skin/skin_copy.h"

namespace skin {

// Replaces entry index by the BMP file at path: the file is opened once,
// refused before reading when longer than a record can hold, read, refused
// when cut short (ReadWholePictureFile) and decoded once. Only when all of
// that succeeded does the entry change: its picture, its width and height
// (the picture's, as 16-bit fields) and its record length (the file's size +
// 4). On any failure the entry is left as it was. Raises "List index out of
// bounds (index)" for an index beyond the entries.
void ReplacePicture(SkinDocument& doc, size_t index, const std::string& path);

// The same with the BMP bytes already in memory (the picture file's bytes as
// they are to be stored).
void ReplacePicture(SkinDocument& doc, size_t index, std::vector<unsigned char> bmp);

// The picture ReplacePicture would put in entry index, read and checked by
// the same rules, for a save that writes from the skin file (CopySkin); the
// index is not checked against a skin.
PictureReplacement ReadReplacement(size_t index, const std::string& path);
PictureReplacement ReadReplacement(size_t index, std::vector<unsigned char> bmp);

// Puts entry index back as the skin was opened: its picture, dimensions,
// record length and mark, whatever replaced it since. Raises "List index out
// of bounds (index)" for an index beyond the entries.
void RevertPicture(SkinDocument& doc, size_t index);

}  // namespace skin
