#include "skin/skin_loader.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "skin/byte_stream.h"
#include "skin/checked_math.h"
#include "skin/failure.h"
#include "skin/normalise.h"

namespace skin {

namespace {

// Reads the skin header fields into head. Fields past the end of a truncated
// file raise the read error.
void readHeader(FileStream& file, THead& head, SkinObserver& observer) {
    file.seek(static_cast<int64_t>(kPictureCountOffset), SeekOrigin::Begin);
    head.pictureCount = readU16LE(file);
    observer.pictureCount(head.pictureCount);
    head.headerWord = readU32LE(file);  // @20
    head.dataStart = readU32LE(file);   // @24
    readU32LE(file);                    // @28: not used
    head.objectCount = readU16LE(file); // @32
    observer.objectCount(head.objectCount);
}

// Reads the record of entry (marker, length, width, height, BMP) and decodes
// its picture. The BMP is read once, straight into the buffer the picture
// keeps, after its length has been checked against what the file still holds.
// heldBytes counts the BMP bytes of the records read so far: together they
// may not exceed the file, so records that overlap cannot multiply one file's
// bytes in memory (4096 records a few bytes apart, each reading to the end of
// a 1 MiB file, would take 4 GiB).
void loadRecord(FileStream& file, uint32_t dataStart, PictureEntry& entry, uint64_t& heldBytes) {
    // The format adds the two as 32-bit values; the sum wraps at 4 GiB.
    const uint64_t record = wrappingAdd32(dataStart, entry.recordOffset);
    file.seek(static_cast<int64_t>(record + kRecordMarkerSize), SeekOrigin::Begin);  // marker not checked
    entry.recordLength = readU32LE(file);
    entry.width = readU16LE(file);
    entry.height = readU16LE(file);

    // The length counts the width and height fields (4 bytes) plus the BMP.
    if (entry.recordLength < 4) throw readError();
    const uint64_t bmpLength = entry.recordLength - 4u;
    if (bmpLength > file.remaining()) throw readError();
    if (bmpLength > file.size() - heldBytes) throw readError();
    heldBytes += bmpLength;

    std::vector<unsigned char> bytes(static_cast<size_t>(bmpLength));
    file.read(bytes.data(), bytes.size());
    NormaliseStoredPicture(bytes);
    entry.picture = Bitmap::decode(std::move(bytes));
}

int loadInto(SkinDocument& doc, FileStream& file, SkinObserver& observer) {
    const uint64_t size = file.seek(0, SeekOrigin::End);
    observer.skinSize(static_cast<int64_t>(size));

    readHeader(file, doc.head, observer);
    if (doc.head.pictureCount > kMaxPictures) {
        doc.state = LoadState::Refused;
        return kLoadTooManyPictures;
    }

    const int count = doc.head.pictureCount;
    doc.entries.reserve(static_cast<size_t>(count));
    doc.names.reserve(static_cast<size_t>(count));
    file.seek(static_cast<int64_t>(pictureDirectoryOffset(doc.head.objectCount)), SeekOrigin::Begin);
    observer.progressRange(0, count, 0);

    std::unordered_map<uint32_t, size_t> firstWithOffset;  // record offset -> first entry reading it
    uint64_t heldBytes = 0;
    for (int i = 0; i < count; ++i) {
        // directory entry: 16-byte identifier + u32 record offset = 20 bytes
        PictureEntry entry;
        file.read(entry.identifier.data(), entry.identifier.size());
        entry.recordOffset = readU32LE(file);
        doc.entries.push_back(std::move(entry));

        doc.names.push_back(DisplayName(static_cast<size_t>(i)));
        observer.pictureListed(doc.names.back());

        PictureEntry& current = doc.entries.back();
        const auto [earlier, first] = firstWithOffset.try_emplace(current.recordOffset, doc.entries.size() - 1);
        if (first) {
            const uint64_t nextEntry = file.position();
            loadRecord(file, doc.head.dataStart, current, heldBytes);
            file.seek(static_cast<int64_t>(nextEntry), SeekOrigin::Begin);
        } else {
            // Entries sharing a record share its decoded picture too, rather
            // than hold one more copy of the same bytes.
            const PictureEntry& same = doc.entries[earlier->second];
            current.recordLength = same.recordLength;
            current.width = same.width;
            current.height = same.height;
            current.picture = same.picture;
        }
        observer.progressPosition(i);
    }
    doc.state = LoadState::Loaded;
    return kLoadOk;
}

}  // namespace

int LoadSkin(SkinDocument& doc, const std::string& path, SkinObserver& observer) {
    std::optional<FileStream> file;
    try {
        file.emplace(path, FileStream::Mode::Read);
    } catch (const SkinError& e) {
        if (e.kind() != FailureKind::Open) throw;
        doc.state = LoadState::NotOpened;
        return kLoadCannotOpen;
    }
    try {
        return loadInto(doc, *file, observer);
    } catch (...) {
        // What was loaded stays; the document can no longer be written back.
        doc.state = LoadState::Failed;
        throw;
    }
}

}  // namespace skin
