#pragma once
// A read-only structural check of a skin file: everything that would make the
// loader, the writer or a head unit fail on it, found without stopping at the
// first fault. Reads one record at a time; nothing is sized by an unchecked
// field.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "skin/byte_stream.h"

namespace skin {

enum class FindingKind {
    TruncatedHeader,         // fewer than the 44 header bytes
    TooManyPictures,         // picture count above 4096: the loader refuses the skin
    DataStartPastEnd,        // the writer cannot carry the header region over
    DirectoryPastEnd,        // directory entries lie beyond the end of the file
    DirectoryPastDataStart,  // directory entries lie in the data area
    RecordPastEnd,           // record header or image beyond the end of the file
    RecordLengthTooSmall,    // length field below 4
    RecordBeforeDataStart,   // record inside the header and directories
    OverlappingRecords,      // two records share bytes without being the same record
    DimensionMismatch,       // record width/height differ from the BMP's own
    FileSizeField,           // BMP file-size field differs from the image's length
    ImageSizeField,          // BMP image-size field differs from its pixel data
    TopDownRows,             // negative height: the loader's row count runs short
    CompressedDataShort,     // compressed data ends before the end of its bitmap (loads, partly blank)
    PixelDataShort,          // uncompressed rows (or headers) cut short
    NotDecodable,            // the picture decoder refuses the image
};

struct Finding {
    FindingKind kind;
    std::optional<size_t> picture;  // 0-based directory index; none for the skin as a whole
    std::string message;
};

// Checks the whole skin; an empty result means the skin is sound.
std::vector<Finding> VerifySkin(ByteStream& skin);

// One report line: "Img-3: <message>" or "skin: <message>".
std::string FormatFinding(const Finding& finding);

}  // namespace skin
