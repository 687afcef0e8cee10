#pragma once
// The skin file's wire structures, each read in exactly one place: the
// header, a picture directory entry and a record header. The loader, the
// writer, the extractor and the verifier all go through these readers.
//
// All integers little-endian.
//   header (44 bytes): 18 bytes | u16 picture count @18 | u32 header word @20 |
//                      u32 data start @24 | u32 @28 | u16 object count @32 | 10 bytes
//   object directory @44: object count x 20 opaque bytes
//   picture directory: picture count x (16-byte identifier | u32 record offset)
//   record @ data start + record offset:
//     "RC" 0x01 marker | u32 length @3 | u16 width @7 | u16 height @9 | BMP @11
//     where length = 4 (the two dimension fields) + the BMP's length.

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "skin/bitmap.h"
#include "skin/byte_stream.h"
#include "skin/observer.h"

namespace skin {

// ---- header ----
inline constexpr uint64_t kPictureCountOffset = 18;
inline constexpr uint64_t kHeaderWordOffset = 20;
inline constexpr uint64_t kDataStartOffset = 24;
inline constexpr uint64_t kObjectCountOffset = 32;
inline constexpr uint64_t kHeaderSize = 44;

// ---- directories ----
inline constexpr uint64_t kObjectEntrySize = 20;
inline constexpr uint64_t kIdentifierSize = 16;
inline constexpr uint64_t kRecordOffsetField = 16;  // within a picture directory entry
inline constexpr uint64_t kPictureEntrySize = 20;

// ---- record ----
inline constexpr unsigned char kRecordMarker[3] = {0x52, 0x43, 0x01};
inline constexpr uint64_t kRecordMarkerSize = 3;
inline constexpr uint64_t kRecordLengthField = 3;
inline constexpr uint64_t kRecordWidthField = 7;
inline constexpr uint64_t kRecordHeightField = 9;
inline constexpr uint64_t kRecordHeaderSize = 11;  // the BMP starts here
// The length field counts the width and height fields as well as the BMP.
inline constexpr uint32_t kRecordDimensionsSize = 4;
// The longest BMP a record can hold: its length + 4 must fit the 32-bit field.
inline constexpr uint64_t kMaxRecordBmpLength = std::numeric_limits<uint32_t>::max() - kRecordDimensionsSize;
static_assert(kMaxBmpFileLength <= kMaxRecordBmpLength, "every picture the codec writes fits a record");

using PictureId = std::array<unsigned char, kIdentifierSize>;

// Open skin state: the opened path and the header values the operations use.
struct THead {
    std::string path;           // the opened skin; empty until a load names it
    uint16_t pictureCount = 0;  // header offset 18
    uint16_t objectCount = 0;   // header offset 32
    uint32_t headerWord = 0;    // header offset 20, carried, never interpreted
    uint32_t dataStart = 0;     // header offset 24

    // First byte after the picture directory. 44 + 20 x 65535 x 2 cannot overflow.
    uint64_t directoryEnd() const;
};

// Reads the header fields (the path stays empty). A file too short for them
// raises the read error. Each count is reported to observer as soon as it is
// read, so a header cut short shows the counts read before the cut.
THead ReadSkinHeader(ByteStream& skin, SkinObserver& observer = silentObserver());

// Picture directory start for a given object count.
inline constexpr uint64_t pictureDirectoryOffset(uint16_t objectCount) {
    return kHeaderSize + kObjectEntrySize * objectCount;
}
// File offset of picture i's directory entry.
inline constexpr uint64_t directoryEntryOffset(uint16_t objectCount, uint64_t i) {
    return pictureDirectoryOffset(objectCount) + kPictureEntrySize * i;
}
// File offset of picture i's record-offset field.
inline constexpr uint64_t recordOffsetFieldOffset(uint16_t objectCount, uint64_t i) {
    return directoryEntryOffset(objectCount, i) + kRecordOffsetField;
}

struct DirectoryEntry {
    PictureId identifier{};
    uint32_t recordOffset = 0;  // relative to the data start
};

// Reads the directory entry at the stream's position.
DirectoryEntry ReadDirectoryEntry(ByteStream& skin);

// Where a record starts: the format adds the record offset to the data start
// as two 32-bit values, so the sum wraps at 4 GiB as the devices compute it.
inline uint64_t RecordPosition(uint32_t dataStart, uint32_t recordOffset) {
    return static_cast<uint32_t>(dataStart + recordOffset);
}

struct RecordHeader {
    std::array<unsigned char, kRecordMarkerSize> marker{kRecordMarker[0], kRecordMarker[1], kRecordMarker[2]};
    uint32_t length = 0;  // 4 + the BMP's length
    uint16_t width = 0;
    uint16_t height = 0;

    // The BMP's length; none when the length field is below 4 and so cannot
    // count the dimension fields it includes.
    std::optional<uint64_t> bmpLength() const {
        if (length < kRecordDimensionsSize) return std::nullopt;
        return length - kRecordDimensionsSize;
    }
};

// Seeks to the record at position and reads its header; the marker is read
// as it is, never compared. Leaves the stream at the first BMP byte.
RecordHeader ReadRecordHeader(ByteStream& skin, uint64_t position);

// The record header held in the kRecordHeaderSize bytes at from.
RecordHeader ParseRecordHeader(const unsigned char* from);

// The kRecordHeaderSize bytes of a record header, as a record holds them.
void StoreRecordHeader(unsigned char* to, const RecordHeader& header);

// The BMP length of a record whose BMP is about to be read: a length field
// below 4 raises the read error (counted in 32 bits, it would ask for nearly
// 4 GiB, more than follows any record). So does a BMP longer than what the
// stream still holds.
uint64_t RequireBmpLength(const RecordHeader& header, ByteStream& skin);

// The record length field for a BMP of bmpLength bytes; none when it does not
// fit the 32-bit field.
inline std::optional<uint32_t> RecordLengthFor(uint64_t bmpLength) {
    if (bmpLength > kMaxRecordBmpLength) return std::nullopt;
    return static_cast<uint32_t>(bmpLength + kRecordDimensionsSize);
}

// Where a writer puts the records of a new skin: one after another from the
// data start, in the order they are placed. A reader finds a record at data
// start + record offset added in 32 bits (RecordPosition), so a record that
// would start at 4 GiB or beyond could not be found again and is refused.
class RecordPlacement {
public:
    explicit RecordPlacement(uint32_t dataStart) : dataStart_(dataStart) {}

    struct Placed {
        uint32_t offset = 0;  // from the data start: the directory entry's field
        uint32_t length = 0;  // the record length field: 4 + the BMP's length
    };
    // Places the record of entry index, whose BMP is bmpLength bytes long.
    // Raises "The record of Img-N would start at byte ..." when it would
    // start out of reach, and "The pictures do not fit ..." when its length
    // does not fit its field.
    Placed place(size_t index, uint64_t bmpLength);
    // The bytes placed after the data start so far.
    uint64_t placed() const { return next_; }

private:
    uint64_t dataStart_;
    uint64_t next_ = 0;
};

}  // namespace skin
