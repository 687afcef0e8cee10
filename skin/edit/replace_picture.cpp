#include "skin/replace_picture.h"

#include "document_access.h"
#include "skin/bitmap_refusal.h"
#include "skin/failure.h"

namespace skin {

void ReplacePicture(SkinDocument& doc, size_t index, const std::string& path) {
    doc.entry(index);  // an index out of range is refused before the file is read
    ReplacePicture(doc, index, ReadWholePictureFile(path));
}

void ReplacePicture(SkinDocument& doc, size_t index, std::vector<unsigned char> bmp) {
    doc.entry(index);
    const size_t fileLength = bmp.size();
    PictureReplacement replacement = ReadReplacement(index, std::move(bmp));  // refuses what a record cannot hold

    PictureEntry entry = doc.entry(index);
    entry.width = replacement.width;
    entry.height = replacement.height;
    entry.picture = std::move(replacement.picture);
    entry.recordLength = *RecordLengthFor(fileLength);
    entry.replaced = true;
    detail::DocumentAccess::setEntry(doc, index, std::move(entry));
}

void RevertPicture(SkinDocument& doc, size_t index) {
    detail::DocumentAccess::setEntry(doc, index, doc.openedEntry(index));
}

PictureReplacement ReadReplacement(size_t index, const std::string& path) {
    std::vector<unsigned char> bytes = ReadWholePictureFile(path);
    try {
        return ReadReplacement(index, std::move(bytes));
    } catch (const InvalidBitmap& e) {
        throw e.naming(path);  // one of several files given at once
    }
}

PictureReplacement ReadReplacement(size_t index, std::vector<unsigned char> bmp) {
    if (!RecordLengthFor(bmp.size())) throw pictureTooLarge("(" + std::to_string(bmp.size()) + " bytes)");
    Bitmap picture = Bitmap::decode(std::move(bmp));
    // The record's dimension fields are 16 bits wide, as on the devices.
    const auto width = static_cast<uint16_t>(picture.width());
    const auto height = static_cast<uint16_t>(picture.height());
    return {.index = index, .picture = std::move(picture), .width = width, .height = height};
}

}  // namespace skin
