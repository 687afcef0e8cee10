#pragma once
// The load's walk over a skin, shared by LoadSkin and by the walks that keep
// no picture (ScanSkin): header, directory, then each record in directory
// order, with every check and failure of the load. What becomes of a
// record's bytes is left to a RecordReader.
//
// Private to the core.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "skin/byte_stream.h"
#include "skin/observer.h"
#include "skin/picture_table.h"
#include "skin/skin_loader.h"

namespace skin::detail {

class RecordReader {
public:
    virtual ~RecordReader() = default;
    // The header's values are read and stored in head (a file cut short
    // inside the header fails before this).
    virtual void headerRead() {}
    // The header of the record about to be read (readRecord), as read.
    virtual void recordHeaderRead(const RecordHeader&) {}
    // Reads the bmpLength bytes at the stream's position, the BMP of entry
    // index (its header fields are filled). bmpLength has been checked
    // against what the stream still holds and, with the records read before
    // it, against skinSize.
    virtual void readRecord(ByteStream& skin, uint64_t skinSize, size_t index, PictureEntry& entry,
                            size_t bmpLength) = 0;
    // Entry index lists the record of the earlier entry, already read: it
    // took that entry's fields and picture, and nothing was read.
    virtual void sharedRecord(size_t index, const PictureEntry& entry, size_t earlier) = 0;
};

// Walks the skin into head and entries (both empty before). size receives
// the skin's size as reported. Read and decode failures are raised; entries
// then ends with the entry that failed.
LoadResult WalkSkin(THead& head, std::vector<PictureEntry>& entries, uint64_t& size, ByteStream& skin,
                    SkinObserver& observer, RecordReader& reader);

}  // namespace skin::detail
