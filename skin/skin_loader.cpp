#include "skin/skin_loader.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "arena.h"
#include "document_access.h"
#include "load_walk.h"
#include "skin/failure.h"
#include "skin/normalise.h"

namespace skin {

namespace detail {

namespace {

// Reads the record header of entry and checks its BMP's length: against what
// the stream still holds, and with the records read so far (heldBytes)
// against the file. Records together may not exceed the file, so records
// that overlap cannot multiply one file's bytes in memory (4096 records a
// few bytes apart, each reading to the end of a 1 MiB file, would take
// 4 GiB).
size_t checkRecord(ByteStream& skin, uint64_t skinSize, uint32_t dataStart, PictureEntry& entry, uint64_t& heldBytes) {
    const RecordHeader header = ReadRecordHeader(skin, RecordPosition(dataStart, entry.recordOffset));
    entry.recordLength = header.length;
    entry.width = header.width;
    entry.height = header.height;

    const uint64_t bmpLength = RequireBmpLength(header, skin);
    if (bmpLength > skinSize - heldBytes) throw readError();
    heldBytes += bmpLength;
    return static_cast<size_t>(bmpLength);
}

}  // namespace

LoadResult WalkSkin(THead& head, std::vector<PictureEntry>& entries, uint64_t& size, ByteStream& skin,
                    SkinObserver& observer, RecordReader& reader) {
    size = skin.seek(0, SeekOrigin::End);
    observer.skinSize(static_cast<int64_t>(size));

    const THead read = ReadSkinHeader(skin, observer);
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
        const DirectoryEntry directoryEntry = ReadDirectoryEntry(skin);
        PictureEntry& current = entries.emplace_back();
        current.identifier = directoryEntry.identifier;
        current.recordOffset = directoryEntry.recordOffset;
        observer.pictureListed(DisplayName(static_cast<size_t>(i)));

        const size_t index = entries.size() - 1;
        const auto [earlier, first] = firstWithOffset.try_emplace(current.recordOffset, index);
        if (first) {
            const uint64_t nextEntry = skin.position();
            const size_t bmpLength = checkRecord(skin, size, head.dataStart, current, heldBytes);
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

namespace {

using Access = detail::DocumentAccess;

// The load's reader: every record's BMP is read once, straight into an arena
// bounded by the file, and decoded there; each picture keeps a view into the
// arena, which lives while any picture of it does. The arena comes in blocks
// of up to kArenaBlock, each no larger than what the file can still hold:
// one block for a skin of up to 64 MiB, a few for larger ones, and a sparse
// or mostly empty file of gigabytes does not reserve its whole size.
class ArenaReader final : public detail::RecordReader {
public:
    void readRecord(ByteStream& skin, uint64_t skinSize, size_t, PictureEntry& entry, size_t bmpLength) override {
        if (!arena_ || arena_->left() < bmpLength) {
            const uint64_t bound = skinSize - held_;  // at least bmpLength: the walk checked it
            arena_ = detail::Arena::create(std::min(bound, std::max<uint64_t>(bmpLength, kArenaBlock)));
        }
        held_ += bmpLength;
        unsigned char* at = arena_->take(bmpLength);
        skin.read(at, bmpLength);
        entry.picture = DecodeStoredPicture(arena_, at, bmpLength);
    }
    void sharedRecord(size_t, const PictureEntry&, size_t) override {}

private:
    static constexpr uint64_t kArenaBlock = uint64_t{64} << 20;
    std::shared_ptr<detail::Arena> arena_;
    uint64_t held_ = 0;  // bytes of the records read so far
};

LoadResult loadGuarded(SkinDocument& doc, ByteStream& skin, SkinObserver& observer) {
    try {
        ArenaReader reader;
        uint64_t size = 0;
        const LoadResult result =
            detail::WalkSkin(Access::head(doc), Access::entries(doc), size, skin, observer, reader);
        Access::setState(doc, result == LoadResult::Loaded ? LoadState::Loaded : LoadState::Refused);
        return result;
    } catch (...) {
        // What was loaded stays; the document can no longer be written back.
        Access::setState(doc, LoadState::Failed);
        throw;
    }
}

}  // namespace

LoadResult LoadSkin(SkinDocument& doc, const std::string& path, SkinObserver& observer) {
    if (!doc.empty()) throw alreadyLoaded();
    // Recorded before opening: whatever follows, this document's skin is chosen.
    Access::head(doc).path = path;
    std::optional<FileStream> file;
    try {
        file.emplace(path, FileStream::Mode::Read);
    } catch (const SkinError& e) {
        if (e.kind() != FailureKind::Open) throw;
        Access::setState(doc, LoadState::NotOpened);
        return LoadResult::CannotOpen;
    }
    return loadGuarded(doc, *file, observer);
}

LoadResult LoadSkin(SkinDocument& doc, ByteStream& skin, SkinObserver& observer) {
    if (!doc.empty()) throw alreadyLoaded();
    return loadGuarded(doc, skin, observer);
}

}  // namespace skin
