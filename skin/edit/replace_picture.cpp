#include "skin/replace_picture.h"

#include "document_access.h"
#include "skin/failure.h"

namespace skin {

void ReplacePicture(SkinDocument& doc, size_t index, const std::string& path) {
    doc.entry(index);  // an index out of range is refused before the file is read
    ReplacePicture(doc, index, ReadWholePictureFile(path));
}

void ReplacePicture(SkinDocument& doc, size_t index, std::vector<unsigned char> bmp) {
    doc.entry(index);
    const std::optional<uint32_t> recordLength = RecordLengthFor(bmp.size());
    if (!recordLength) throw pictureTooLarge("(" + std::to_string(bmp.size()) + " bytes)");
    Bitmap picture = Bitmap::decode(std::move(bmp));

    PictureEntry& entry = detail::DocumentAccess::entries(doc)[index];
    // The record's dimension fields are 16 bits wide, as on the devices.
    entry.width = static_cast<uint16_t>(picture.width());
    entry.height = static_cast<uint16_t>(picture.height());
    entry.picture = std::move(picture);
    entry.recordLength = *recordLength;
    entry.replaced = true;
    detail::DocumentAccess::markReplaced(doc, index);
}

}  // namespace skin
