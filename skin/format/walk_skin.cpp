#include "walk_skin.h"

#include <unordered_map>

#include "skin/failure.h"
#include "skin/skin_format.h"
#include "skin_bounds.h"

namespace skin {

namespace detail {

namespace {

// Reads the record header of entry and checks its BMP's length: against what
// the stream still holds, and with the records read so far (heldBytes)
// against the file. Records together may not exceed the file, so records
// that overlap cannot multiply one file's bytes in memory (4096 records a
// few bytes apart, each reading to the end of a 1 MiB file, would take
// 4 GiB).
// A part of the skin beyond the end of the file fails with the read error,
// saying which part and where, as verify says it.
size_t checkRecord(ByteStream& skin, uint64_t skinSize, uint32_t dataStart, size_t index, PictureEntry& entry,
                   uint64_t& heldBytes, RecordReader& reader) {
    const std::string name = DisplayName(index);
    const uint64_t start = RecordPosition(dataStart, entry.recordOffset);
    if (start > skinSize || skinSize - start < kRecordHeaderSize)
        throw readError(name + ": " + RecordHeaderPastEnd(start, skinSize));
    const RecordHeader header = ReadRecordHeader(skin, start);
    entry.recordLength = header.length;
    entry.width = header.width;
    entry.height = header.height;

    const std::optional<uint64_t> length = header.bmpLength();
    if (!length)
        throw readError(name + ": record length " + std::to_string(header.length) + " at " + std::to_string(start) +
                        " is below " + std::to_string(kRecordDimensionsSize));
    const uint64_t bmpLength = *length;
    const uint64_t end = start + kRecordHeaderSize + bmpLength;  // 32-bit values: no overflow
    if (end > skinSize) throw readError(name + ": " + RecordPastEnd(start, header.length, end, skinSize));
    if (bmpLength > skinSize - heldBytes)
        throw readError(name + ": the records read so far and this one hold more bytes than the file (" +
                        std::to_string(skinSize) + " bytes)");
    heldBytes += bmpLength;
    reader.recordHeaderRead(header);
    return static_cast<size_t>(bmpLength);
}

}  // namespace

LoadResult WalkSkin(THead& head, std::vector<PictureEntry>& entries, uint64_t& size, ByteStream& skin,
                    SkinObserver& observer, RecordReader& reader) {
    size = skin.seek(0, SeekOrigin::End);
    observer.skinSize(static_cast<int64_t>(size));
    // The header read would fail as well; the reason helps the user who
    // picked a file that a failed copy or download left empty.
    if (size == 0) throw readError("the file is empty");

    const THead read = [&] {
        try {
            return ReadSkinHeader(skin, observer);
        } catch (const SkinError& e) {
            if (e.kind() == FailureKind::Read && e.reason().empty()) throw readError(HeaderCutShort(size));
            throw;
        }
    }();
    head.pictureCount = read.pictureCount;
    head.headerWord = read.headerWord;
    head.dataStart = read.dataStart;
    head.objectCount = read.objectCount;
    reader.headerRead();
    if (head.pictureCount > kMaxPictures) return LoadResult::TooManyPictures;

    const int count = head.pictureCount;
    entries.reserve(static_cast<size_t>(count));
    skin.seek(static_cast<int64_t>(pictureDirectoryOffset(head.objectCount)), SeekOrigin::Begin);
    observer.progressRange(0, count, 0);

    std::unordered_map<uint32_t, size_t> firstWithOffset;  // record offset -> first entry reading it
    uint64_t heldBytes = 0;
    for (int i = 0; i < count; ++i) {
        if (directoryEntryOffset(head.objectCount, static_cast<uint64_t>(i)) + kPictureEntrySize > size)
            throw readError(DirectoryPastEnd(head.directoryEnd(), size));
        const DirectoryEntry directoryEntry = ReadDirectoryEntry(skin);
        PictureEntry& current = entries.emplace_back();
        current.identifier = directoryEntry.identifier;
        current.recordOffset = directoryEntry.recordOffset;
        observer.pictureListed(DisplayName(static_cast<size_t>(i)));

        const size_t index = entries.size() - 1;
        const auto [earlier, first] = firstWithOffset.try_emplace(current.recordOffset, index);
        if (first) {
            const uint64_t nextEntry = skin.position();
            const size_t bmpLength = checkRecord(skin, size, head.dataStart, index, current, heldBytes, reader);
            reader.readRecord(skin, size, index, current, bmpLength);
            skin.seek(static_cast<int64_t>(nextEntry), SeekOrigin::Begin);
        } else {
            // Entries sharing a record share its decoded picture too, rather
            // than hold one more copy of the same bytes.
            const PictureEntry& same = entries[earlier->second];
            current.recordLength = same.recordLength;
            current.width = same.width;
            current.height = same.height;
            current.picture = same.picture;
            reader.sharedRecord(index, current, earlier->second);
        }
        observer.progressPosition(i);
    }
    return LoadResult::Loaded;
}

}  // namespace detail

}  // namespace skin
