#include "skin/skin_writer.h"

#include <sys/stat.h>

#include <limits>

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
    switch (doc.state()) {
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
    if (doc.head().directoryEnd() > doc.head().dataStart) {
        throw notSavable("The skin's picture directory reaches past its data start; it cannot be saved.");
    }
}

// Refuses a target that is the opened skin under any name (a link, a relative
// path, another spelling): the source must never be replaced.
void requireOtherFile(ByteStream& source, const std::string& targetPath) {
    const auto* file = dynamic_cast<const FileStream*>(&source);
    if (!file) return;
    struct stat opened {};
    struct stat target {};
    if (::fstat(file->descriptor(), &opened) != 0 || ::stat(targetPath.c_str(), &target) != 0) return;
    if (opened.st_dev == target.st_dev && opened.st_ino == target.st_ino) throw cannotCreate(targetPath);
}

// The header region is carried from the file on disk, laid out by the values
// loaded from it: a file changed since it was opened would give a skin whose
// directory and records disagree.
void requireUnchangedHeader(ByteStream& source, const THead& head) {
    const THead now = ReadSkinHeader(source);
    if (now.pictureCount != head.pictureCount || now.headerWord != head.headerWord ||
        now.dataStart != head.dataStart || now.objectCount != head.objectCount) {
        throw notSavable("The skin file has changed since it was opened; it cannot be saved.");
    }
    source.seek(0, SeekOrigin::Begin);
}

// Appends one record for entry i and points picture i's directory entry at it.
void writeRecord(ByteStream& out, const SkinDocument& doc, size_t i) {
    const PictureEntry& entry = doc.entries()[i];
    out.write(kRecordMarker, kRecordMarkerSize);
    const uint64_t lengthAt = out.position();
    writeU32LE(out, entry.recordLength);  // placeholder until the BMP is written
    writeU16LE(out, entry.width);
    writeU16LE(out, entry.height);
    entry.picture.encode(out);
    const uint64_t end = out.position();

    // The format holds both as 32-bit values; the length counts the bytes
    // after its own field.
    const uint64_t recordLength = end - lengthAt - sizeof(uint32_t);
    const uint64_t recordOffset = lengthAt - kRecordLengthField - doc.head().dataStart;
    if (recordLength > kMaxField32 || recordOffset > kMaxField32) {
        throw notSavable("The pictures do not fit in a skin file of 4 GiB; it cannot be saved.");
    }
    out.seek(static_cast<int64_t>(lengthAt), SeekOrigin::Begin);
    writeU32LE(out, static_cast<uint32_t>(recordLength));
    out.seek(static_cast<int64_t>(recordOffsetFieldOffset(doc.head().objectCount, i)), SeekOrigin::Begin);
    writeU32LE(out, static_cast<uint32_t>(recordOffset));
    out.seek(0, SeekOrigin::End);
}

}  // namespace

void WriteSkin(const SkinDocument& doc, const std::string& sourcePath, const std::string& targetPath,
               SkinObserver& observer) {
    requireSavable(doc);
    FileStream source(sourcePath, FileStream::Mode::Read);
    WriteSkin(doc, source, targetPath, observer);
}

void WriteSkin(const SkinDocument& doc, ByteStream& source, const std::string& targetPath, SkinObserver& observer,
               const OutputWrapper& wrapOutput) {
    requireSavable(doc);
    requireOtherFile(source, targetPath);
    requireUnchangedHeader(source, doc.head());

    // Everything goes to a file beside the target, which replaces the target
    // only once complete; on any failure it is removed with the temporary.
    TemporaryFile temporary(targetPath);
    std::unique_ptr<ByteStream> wrapped = wrapOutput ? wrapOutput(temporary.stream()) : nullptr;
    ByteStream& out = wrapped ? *wrapped : temporary.stream();

    // The header, object directory and picture directory, carried as they are.
    out.copyFrom(source, doc.head().dataStart);

    observer.progressRange(0, doc.head().pictureCount, 0);
    for (size_t i = 0; i < doc.entries().size(); ++i) {
        writeRecord(out, doc, i);
        observer.progressPosition(static_cast<int>(i));
    }
    wrapped.reset();
    temporary.commit(Durability::Synced);
}

}  // namespace skin
