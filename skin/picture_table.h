#pragma once
// The open skin: header values, the picture table and the picture list of one
// run. The caller owns one SkinDocument per opened skin.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "skin/bitmap.h"

namespace skin {

// ---- skin file layout (all integers little-endian) ----
// header: 18 bytes | u16 picture count @18 | u32 header word @20 |
//         u32 data start @24 | u32 @28 | u16 object count @32 | 10 bytes
inline constexpr uint64_t kPictureCountOffset = 18;
inline constexpr uint64_t kHeaderWordOffset = 20;
inline constexpr uint64_t kDataStartOffset = 24;
inline constexpr uint64_t kObjectCountOffset = 32;
inline constexpr uint64_t kHeaderSize = 44;
// object directory entry: 20 opaque bytes
inline constexpr uint64_t kObjectEntrySize = 20;
// picture directory entry: 16-byte identifier + u32 record offset = 20 bytes
inline constexpr uint64_t kPictureEntrySize = 20;
inline constexpr uint64_t kIdentifierSize = 16;
// record: "RC" 0x01 marker | u32 length (= 4 + BMP length) | u16 width | u16 height | BMP
inline constexpr unsigned char kRecordMarker[3] = {0x52, 0x43, 0x01};
inline constexpr uint64_t kRecordMarkerSize = 3;
inline constexpr uint64_t kRecordHeaderSize = 11;

inline constexpr size_t kMaxPictures = 4096;

// Picture directory start for a given object count.
inline constexpr uint64_t pictureDirectoryOffset(uint16_t objectCount) {
    return kHeaderSize + kObjectEntrySize * objectCount;
}
// File offset of picture i's record-offset field.
inline constexpr uint64_t recordOffsetFieldOffset(uint16_t objectCount, uint64_t i) {
    return pictureDirectoryOffset(objectCount) + kPictureEntrySize * i + kIdentifierSize;
}

using PictureId = std::array<unsigned char, 16>;

// Open skin state.
struct THead {
    std::string path;          // the opened skin; empty until Open
    uint16_t pictureCount = 0;  // header offset 18
    uint16_t objectCount = 0;   // header offset 32
    uint32_t headerWord = 0;    // header offset 20, carried, never interpreted
    uint32_t dataStart = 0;     // header offset 24
};

struct PictureEntry {
    PictureId identifier{};
    uint32_t recordOffset = 0;  // relative to the data start
    uint32_t recordLength = 0;  // 4 + BMP length
    uint16_t width = 0;
    uint16_t height = 0;
    Bitmap picture;             // empty when the picture never decoded
};

enum class LoadState {
    Empty,      // nothing loaded yet
    Loaded,     // load result 0
    NotOpened,  // load result -1
    Refused,    // load result -2: more than 4096 pictures
    Failed,     // a read or decode failure part-way
};

class SkinDocument {
public:
    THead head;
    // Filled entries, in directory order; never more than kMaxPictures. After
    // a part-way failure the failing entry is the last one.
    std::vector<PictureEntry> entries;
    // Display names, one per listed picture ("Img-1", ...). The writer writes
    // as many records as there are names.
    std::vector<std::string> names;
    LoadState state = LoadState::Empty;
};

// "Img-" + (index + 1).
std::string DisplayName(size_t index);

// The 16 identifier bytes as 32 upper-case hexadecimal digits.
std::string FormatPictureId(const PictureId& id);

// The folder or file stem named after a skin: the path without its last 4
// characters when the file name is at least 5 characters long and those 4
// begin with "."; otherwise the whole path followed by "_images".
std::string SkinStem(const std::string& skinPath);

}  // namespace skin
