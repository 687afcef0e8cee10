/*
 * Converts the skin's header, directory entries and record headers between little-endian bytes and
 * structs, and works out where new records go. The stream readers leave the position just after
 * what they read, and callers depend on that to go on with the BMP bytes.
 */
#include "skin/skin_format.h"

#include <algorithm>

#include "skin/failure.h"
#include "skin/picture_table.h"

namespace skin {

uint64_t THead::directoryEnd() const { return pictureDirectoryOffset(objectCount) + kPictureEntrySize * pictureCount; }

THead ReadSkinHeader(ByteStream& skin, SkinObserver& observer) {
    THead head;
    skin.seek(static_cast<int64_t>(kPictureCountOffset), SeekOrigin::Begin);
    head.pictureCount = readU16LE(skin);  // @18
    observer.pictureCount(head.pictureCount);
    head.headerWord = readU32LE(skin);   // @20
    head.dataStart = readU32LE(skin);    // @24
    // Dropped, but the read is needed to move the stream from 28 on to the object count at 32.
    readU32LE(skin);                     // @28: not used
    head.objectCount = readU16LE(skin);  // @32
    observer.objectCount(head.objectCount);
    return head;
}

DirectoryEntry ReadDirectoryEntry(ByteStream& skin) {
    DirectoryEntry entry;
    skin.read(entry.identifier.data(), entry.identifier.size());
    entry.recordOffset = readU32LE(skin);
    return entry;
}

RecordHeader ReadRecordHeader(ByteStream& skin, uint64_t position) {
    skin.seek(static_cast<int64_t>(position), SeekOrigin::Begin);
    std::array<unsigned char, kRecordHeaderSize> bytes;
    skin.read(bytes.data(), bytes.size());
    return ParseRecordHeader(bytes.data());
}

RecordHeader ParseRecordHeader(const unsigned char* from) {
    RecordHeader header;
    std::copy_n(from, kRecordMarkerSize, header.marker.begin());
    header.length = loadU32LE(from + kRecordLengthField);
    header.width = loadU16LE(from + kRecordWidthField);
    header.height = loadU16LE(from + kRecordHeightField);
    return header;
}

void StoreRecordHeader(unsigned char* to, const RecordHeader& header) {
    std::copy(header.marker.begin(), header.marker.end(), to);
    storeU32LE(to + kRecordLengthField, header.length);
    storeU16LE(to + kRecordWidthField, header.width);
    storeU16LE(to + kRecordHeightField, header.height);
}

uint64_t RequireBmpLength(const RecordHeader& header, ByteStream& skin) {
    // Must follow directly on reading the record header: remaining() counts from the stream's
    // position, which is then the first BMP byte.
    const std::optional<uint64_t> length = header.bmpLength();
    if (!length || *length > skin.remaining()) throw readError();
    return *length;
}

RecordPlacement::Placed RecordPlacement::place(size_t index, uint64_t bmpLength) {
    // Summed in 64 bits so that a start beyond 32 bits is seen, not wrapped.
    const uint64_t start = dataStart_ + next_;
    if (start > std::numeric_limits<uint32_t>::max()) throw recordOutOfReach(DisplayName(index), start);
    const std::optional<uint32_t> length = RecordLengthFor(bmpLength);
    if (!length) throw notSavable("The pictures do not fit in a skin file of 4 GiB; it cannot be saved.");
    const Placed placed{.offset = static_cast<uint32_t>(next_), .length = *length};
    // Advanced only after both checks, so a refused picture takes up no room.
    next_ += kRecordHeaderSize + bmpLength;  // marker, length, dimensions, BMP
    return placed;
}

}  // namespace skin
