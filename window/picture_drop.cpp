/*
 * Sorts a drop into one picture, one skin or nothing, words the question asked before a
 * replacement, and supplies the dropped picture as BMP bytes.
 */
#include "window/picture_drop.h"

#include "skin/bitmap.h"
#include "skin/picture_table.h"
#include "skin/rgba_picture.h"
#include "skin_png/png_codec.h"
#include "window/names.h"
#include "window/texts.h"

namespace window {

namespace {
// A path has the extension when WithExtension leaves it unchanged.
bool hasExtension(const std::string& path, const char* upperExtension) {
    return WithExtension(path, upperExtension) == path;
}
}  // namespace

DroppedFile DroppedFileOf(const std::vector<std::string>& paths) {
    // Several files at once count as nothing, even if each alone would be accepted.
    if (paths.size() != 1) return {};
    const std::string& path = paths.front();
    if (hasExtension(path, ".BMP") || hasExtension(path, ".PNG")) return {DroppedFile::Picture, path};
    if (hasExtension(path, ".GCF")) return {DroppedFile::Skin, path};
    return {};
}

std::string ReplaceQuestion(int index, const std::string& path) {
    // A negative index would become a huge size_t here, so callers need a selected picture.
    return std::string(text::kReplace) + skin::DisplayName(static_cast<size_t>(index)) +
           std::string(text::kReplaceWith) + path + std::string(text::kReplaceEnd);
}

std::vector<unsigned char> DroppedPictureAsBmp(const std::string& path) {
    std::vector<unsigned char> bytes = skin::ReadWholePictureFile(path);
    if (!hasExtension(path, ".PNG")) return bytes;
    return skin::EncodeRgbaAsBmp(skinpng::DecodePng(bytes));
}

}  // namespace window
