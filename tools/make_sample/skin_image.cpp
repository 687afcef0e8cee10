#include "skin_image.h"

#include <cstring>
#include <optional>
#include <stdexcept>

#include "skin/byte_stream.h"
#include "skin/picture_table.h"
#include "skin/skin_format.h"

namespace sample {

namespace {
// The header's bytes before the picture count: not interpreted by any reader.
constexpr char kLeadingBytes[skin::kPictureCountOffset] = "ZORM SAMPLE SKIN";

void put16(Bytes& out, size_t at, uint16_t v) { skin::storeU16LE(out.data() + at, v); }
void put32(Bytes& out, size_t at, uint32_t v) { skin::storeU32LE(out.data() + at, v); }
}  // namespace

Bytes buildSkin(const std::vector<ObjectEntry>& objects, const std::vector<SkinPicture>& pictures,
                uint32_t headerWord) {
    if (objects.size() > 0xFFFF || pictures.size() > skin::kMaxPictures)
        throw std::invalid_argument("too many objects or pictures for one skin");
    const auto objectCount = static_cast<uint16_t>(objects.size());
    const uint64_t directory = skin::pictureDirectoryOffset(objectCount);
    const uint64_t dataStart = directory + skin::kPictureEntrySize * pictures.size();

    Bytes out(dataStart, 0);
    std::memcpy(out.data(), kLeadingBytes, sizeof kLeadingBytes);
    put16(out, skin::kPictureCountOffset, static_cast<uint16_t>(pictures.size()));
    put32(out, skin::kHeaderWordOffset, headerWord);
    put32(out, skin::kDataStartOffset, static_cast<uint32_t>(dataStart));
    put16(out, skin::kObjectCountOffset, objectCount);
    for (size_t i = 0; i < objects.size(); ++i)
        std::memcpy(out.data() + skin::kHeaderSize + skin::kObjectEntrySize * i, objects[i].data(), objects[i].size());

    for (size_t i = 0; i < pictures.size(); ++i) {
        const SkinPicture& p = pictures[i];
        const size_t entry = skin::directoryEntryOffset(objectCount, i);
        std::memcpy(out.data() + entry, p.identifier.data(), skin::kIdentifierSize);
        put32(out, entry + skin::kRecordOffsetField, static_cast<uint32_t>(out.size() - dataStart));

        const std::optional<uint32_t> length = skin::RecordLengthFor(p.bmp.size());
        if (!length) throw std::invalid_argument("picture too large for a record");
        const size_t record = out.size();
        out.resize(record + skin::kRecordHeaderSize);
        std::memcpy(out.data() + record, skin::kRecordMarker, skin::kRecordMarkerSize);
        put32(out, record + skin::kRecordLengthField, *length);
        put16(out, record + skin::kRecordWidthField, p.width);
        put16(out, record + skin::kRecordHeightField, p.height);
        out.insert(out.end(), p.bmp.begin(), p.bmp.end());
    }
    return out;
}

}  // namespace sample
