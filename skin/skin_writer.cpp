#include "skin/skin_writer.h"

#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "skin/byte_stream.h"
#include "skin/checked_math.h"
#include "skin/failure.h"
#include "skin/temporary_file.h"

namespace skin {

namespace {

constexpr uint64_t kMaxField32 = std::numeric_limits<uint32_t>::max();

// A document is written back only when its table holds every picture of the
// skin and the directory, whose offsets get rewritten, lies in the carried
// header region.
void requireSavable(const SkinDocument& doc) {
    switch (doc.state) {
    case LoadState::Loaded:
        break;
    case LoadState::Refused:
        throw notSavable("The skin has more than 4096 pictures; it cannot be saved.");
    case LoadState::Failed:
        throw notSavable("The skin was not loaded completely; it cannot be saved.");
    case LoadState::Empty:
    case LoadState::NotOpened:
        throw notSavable("No skin is loaded; there is nothing to save.");
    }
    if (doc.names.size() > doc.entries.size()) {
        throw notSavable("The skin was not loaded completely; it cannot be saved.");
    }
    const uint64_t directoryEnd =
        pictureDirectoryOffset(doc.head.objectCount) + kPictureEntrySize * doc.head.pictureCount;
    if (directoryEnd > doc.head.dataStart) {
        throw notSavable("The skin's picture directory reaches past its data start; it cannot be saved.");
    }
}

// Refuses a target that is the opened skin under another name (a link, a
// relative path): the source must never be replaced.
void requireOtherFile(const std::string& sourcePath, const std::string& targetPath) {
    std::error_code ec;
    if (std::filesystem::equivalent(targetPath, sourcePath, ec)) throw cannotCreate(targetPath);
}

// The header region is carried from the file on disk, laid out by the values
// loaded from it: a file changed since it was opened would give a skin whose
// directory and records disagree.
void requireUnchangedHeader(FileStream& source, const THead& head) {
    source.seek(static_cast<int64_t>(kPictureCountOffset), SeekOrigin::Begin);
    const uint16_t pictureCount = readU16LE(source);
    const uint32_t headerWord = readU32LE(source);
    const uint32_t dataStart = readU32LE(source);
    readU32LE(source);
    const uint16_t objectCount = readU16LE(source);
    if (pictureCount != head.pictureCount || headerWord != head.headerWord || dataStart != head.dataStart ||
        objectCount != head.objectCount) {
        throw notSavable("The skin file has changed since it was opened; it cannot be saved.");
    }
    source.seek(0, SeekOrigin::Begin);
}

// Appends one record for entry i and points picture i's directory entry at it.
void writeRecord(ByteStream& out, const SkinDocument& doc, size_t i) {
    const PictureEntry& entry = doc.entries[i];
    out.write(kRecordMarker, kRecordMarkerSize);
    const uint64_t lengthAt = out.position();
    writeU32LE(out, entry.recordLength);  // placeholder until the BMP is written
    writeU16LE(out, entry.width);
    writeU16LE(out, entry.height);
    entry.picture.encode(out);
    const uint64_t end = out.position();

    // The format holds both as 32-bit values.
    const uint64_t recordLength = end - lengthAt - 4;
    const uint64_t recordOffset = lengthAt - kRecordMarkerSize - doc.head.dataStart;
    if (recordLength > kMaxField32 || recordOffset > kMaxField32) {
        throw notSavable("The pictures do not fit in a skin file of 4 GiB; it cannot be saved.");
    }
    out.seek(static_cast<int64_t>(lengthAt), SeekOrigin::Begin);
    writeU32LE(out, static_cast<uint32_t>(recordLength));
    out.seek(static_cast<int64_t>(recordOffsetFieldOffset(doc.head.objectCount, i)), SeekOrigin::Begin);
    writeU32LE(out, static_cast<uint32_t>(recordOffset));
    out.seek(0, SeekOrigin::End);
}

}  // namespace

void WriteSkin(const SkinDocument& doc, const std::string& sourcePath, const std::string& targetPath,
               SkinObserver& observer) {
    WriteSkin(doc, sourcePath, targetPath, observer, nullptr);
}

void WriteSkin(const SkinDocument& doc, const std::string& sourcePath, const std::string& targetPath,
               SkinObserver& observer, const OutputWrapper& wrapOutput) {
    requireSavable(doc);
    FileStream source(sourcePath, FileStream::Mode::Read);
    requireOtherFile(sourcePath, targetPath);
    requireUnchangedHeader(source, doc.head);

    // Everything goes to a file beside the target, which replaces the target
    // only once complete; on any failure it is removed with the temporary.
    TemporaryFile temporary(targetPath);
    std::optional<FileStream> file;
    try {
        file.emplace(temporary.path(), FileStream::Mode::Create);
    } catch (const SkinError&) {
        throw cannotCreate(targetPath);
    }
    std::unique_ptr<ByteStream> wrapped = wrapOutput ? wrapOutput(*file) : nullptr;
    ByteStream& out = wrapped ? *wrapped : *file;

    // The header, object directory and picture directory, carried as they are.
    out.copyFrom(source, doc.head.dataStart);
    source.close();

    observer.progressRange(0, doc.head.pictureCount, 0);
    for (size_t i = 0; i < doc.names.size(); ++i) {
        writeRecord(out, doc, i);
        observer.progressPosition(static_cast<int>(i));
    }
    wrapped.reset();
    file->flushToDisk();
    file->close();
    temporary.commit();
}

}  // namespace skin
