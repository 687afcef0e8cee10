#include "skin/skin_loader.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document_access.h"
#include "skin/failure.h"
#include "skin/normalise.h"

namespace skin {

namespace {

using Access = detail::DocumentAccess;

// Reads the record of entry (header, then BMP) and decodes its picture. The
// BMP is read once, straight into the buffer the picture keeps, after its
// length has been checked against what the stream still holds. heldBytes
// counts the BMP bytes of the records read so far: together they may not
// exceed the file, so records that overlap cannot multiply one file's bytes
// in memory (4096 records a few bytes apart, each reading to the end of a
// 1 MiB file, would take 4 GiB).
void loadRecord(ByteStream& skin, uint64_t skinSize, uint32_t dataStart, PictureEntry& entry, uint64_t& heldBytes) {
    const RecordHeader header = ReadRecordHeader(skin, RecordPosition(dataStart, entry.recordOffset));
    entry.recordLength = header.length;
    entry.width = header.width;
    entry.height = header.height;

    const uint64_t bmpLength = RequireBmpLength(header, skin);
    if (bmpLength > skinSize - heldBytes) throw readError();
    heldBytes += bmpLength;

    std::vector<unsigned char> bytes(static_cast<size_t>(bmpLength));
    skin.read(bytes.data(), bytes.size());
    entry.picture = DecodeStoredPicture(std::move(bytes));
}

LoadResult loadInto(SkinDocument& doc, ByteStream& skin, SkinObserver& observer) {
    const uint64_t size = skin.seek(0, SeekOrigin::End);
    observer.skinSize(static_cast<int64_t>(size));

    THead& head = Access::head(doc);
    const THead read = ReadSkinHeader(skin, observer);
    head.pictureCount = read.pictureCount;
    head.headerWord = read.headerWord;
    head.dataStart = read.dataStart;
    head.objectCount = read.objectCount;
    if (head.pictureCount > kMaxPictures) {
        Access::setState(doc, LoadState::Refused);
        return LoadResult::TooManyPictures;
    }

    const int count = head.pictureCount;
    std::vector<PictureEntry>& entries = Access::entries(doc);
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

        const auto [earlier, first] = firstWithOffset.try_emplace(current.recordOffset, entries.size() - 1);
        if (first) {
            const uint64_t nextEntry = skin.position();
            loadRecord(skin, size, head.dataStart, current, heldBytes);
            skin.seek(static_cast<int64_t>(nextEntry), SeekOrigin::Begin);
        } else {
            // Entries sharing a record share its decoded picture too, rather
            // than hold one more copy of the same bytes.
            const PictureEntry& same = entries[earlier->second];
            current.recordLength = same.recordLength;
            current.width = same.width;
            current.height = same.height;
            current.picture = same.picture;
        }
        observer.progressPosition(i);
    }
    Access::setState(doc, LoadState::Loaded);
    return LoadResult::Loaded;
}

LoadResult loadGuarded(SkinDocument& doc, ByteStream& skin, SkinObserver& observer) {
    try {
        return loadInto(doc, skin, observer);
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
