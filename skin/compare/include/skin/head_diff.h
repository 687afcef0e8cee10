#pragma once
// What two skins hold before their pictures, compared byte for byte: the
// header, the object directory, and the bytes between the picture directory
// and the data start, which a save carries unchanged. The picture directory
// itself is compared picture by picture (skin_diff.h).

#include <cstdint>

#include "skin/byte_stream.h"

namespace skin {

// One region of both skins. A region ends where the file does when the file
// is shorter than the header says.
struct RegionDiff {
    uint64_t lengthA = 0;
    uint64_t lengthB = 0;
    // Bytes that differ over the common length, and every byte of one
    // region beyond the other's length.
    uint64_t differing = 0;

    bool same() const { return differing == 0; }
};

struct HeadDiff {
    RegionDiff header{};      // the 44-byte header (counts and data start included)
    RegionDiff objects{};     // the object directory
    RegionDiff beforeData{};  // from the end of the picture directory to the data start
    uint16_t pictureCountA = 0, pictureCountB = 0;
    uint16_t objectCountA = 0, objectCountB = 0;

    bool countsChanged() const { return pictureCountA != pictureCountB || objectCountA != objectCountB; }
    bool same() const { return header.same() && objects.same() && beforeData.same(); }
};

// Reads both skins' headers and regions from the streams (from the start;
// the positions are left anywhere) and compares them a block at a time, so
// that a data start far into a file costs no memory. A file shorter than
// its header raises the read error.
HeadDiff DiffHeads(ByteStream& a, ByteStream& b);

}  // namespace skin
