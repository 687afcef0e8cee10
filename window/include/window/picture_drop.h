#pragma once
// Files dropped on the main window. A BMP or PNG file dropped on the picture
// panel replaces the selected picture as Upload does, after a question; a skin
// (.gcf) dropped anywhere on the window while no skin is open is opened
// through the Open command's own path.

#include <string>
#include <vector>

namespace window {

struct DroppedFile {
    enum Kind { None, Picture, Skin };
    Kind kind = None;
    std::string path;
};

// The one local file a drop carries, by its extension (.bmp and .png are
// pictures, .gcf a skin, in any letter case); None for anything else and for
// several files. A window passes only local files.
DroppedFile DroppedFileOf(const std::vector<std::string>& paths);

// The question asked before a dropped picture replaces picture index.
std::string ReplaceQuestion(int index, const std::string& path);

// The BMP bytes that stand for a dropped picture file: a BMP file as it is, a
// PNG file decoded and stored as an uncompressed BMP (24 bits, or 32 bits
// with its alpha when it has transparency). A file longer than a skin record
// is refused before it is read, a BMP cut short once it is read, as an
// upload is (the read error).
std::vector<unsigned char> DroppedPictureAsBmp(const std::string& path);

}  // namespace window
