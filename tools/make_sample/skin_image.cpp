#include "skin_image.h"

#include <cstring>
#include <stdexcept>

#include "skin/byte_stream.h"
#include "skin/picture_table.h"

namespace sample {

namespace {
// Leading 18 bytes of the header: not interpreted by any reader.
constexpr char kLeadingBytes[18] = "ZORM SAMPLE SKIN";
constexpr uint32_t kHeaderWord = 0x00010001;

void put16(Bytes& out, size_t at, uint16_t v) { skin::storeU16LE(out.data() + at, v); }
void put32(Bytes& out, size_t at, uint32_t v) { skin::storeU32LE(out.data() + at, v); }
}  // namespace

Bytes buildSkin(const std::vector<ObjectEntry>& objects, const std::vector<SkinPicture>& pictures) {
    if (objects.size() > 0xFFFF || pictures.size() > skin::kMaxPictures)
        throw std::invalid_argument("too many objects or pictures for one skin");
    const auto objectCount = static_cast<uint16_t>(objects.size());
    const uint64_t directory = skin::pictureDirectoryOffset(objectCount);
    const uint64_t dataStart = directory + skin::kPictureEntrySize * pictures.size();

    Bytes out(dataStart, 0);
    std::memcpy(out.data(), kLeadingBytes, sizeof kLeadingBytes);
    put16(out, skin::kPictureCountOffset, static_cast<uint16_t>(pictures.size()));
    put32(out, skin::kHeaderWordOffset, kHeaderWord);
    put32(out, skin::kDataStartOffset, static_cast<uint32_t>(dataStart));
    put16(out, skin::kObjectCountOffset, objectCount);
    for (size_t i = 0; i < objects.size(); ++i)
        std::memcpy(out.data() + skin::kHeaderSize + skin::kObjectEntrySize * i, objects[i].data(), 20);

    for (size_t i = 0; i < pictures.size(); ++i) {
        const SkinPicture& p = pictures[i];
        const size_t entry = directory + skin::kPictureEntrySize * i;
        std::memcpy(out.data() + entry, p.identifier.data(), skin::kIdentifierSize);
        put32(out, entry + skin::kIdentifierSize, static_cast<uint32_t>(out.size() - dataStart));

        // record: marker | u32 length (4 + BMP length) | u16 width | u16 height | BMP
        const size_t record = out.size();
        out.resize(record + skin::kRecordHeaderSize);
        std::memcpy(out.data() + record, skin::kRecordMarker, skin::kRecordMarkerSize);
        put32(out, record + 3, static_cast<uint32_t>(4 + p.bmp.size()));
        put16(out, record + 7, p.width);
        put16(out, record + 9, p.height);
        out.insert(out.end(), p.bmp.begin(), p.bmp.end());
    }
    return out;
}

}  // namespace sample
