#include "skin/skin_writer.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "document_access.h"
#include "gathering_writer.h"
#include "save_rules.h"
#include "skin/byte_stream.h"
#include "skin/checked_math.h"
#include "skin/failure.h"
#include "skin/temporary_file.h"

namespace skin {

namespace {

using detail::RequireOtherFile;
using detail::RequireSavable;

// The header region is carried from the file on disk, laid out by the values
// loaded from it: a file changed since it was opened would give a skin whose
// directory and records disagree.
void requireUnchangedHeader(ByteStream& source, const THead& head) {
    const THead now = ReadSkinHeader(source);
    if (now.pictureCount != head.pictureCount || now.headerWord != head.headerWord || now.dataStart != head.dataStart ||
        now.objectCount != head.objectCount) {
        throw detail::SourceChanged();
    }
    source.seek(0, SeekOrigin::Begin);
}

// Where each record goes: known before anything is written, since each
// picture's encoding states its own size; a record that could not be found
// again is refused here.
std::vector<RecordPlacement::Placed> planRecords(const SkinDocument& doc) {
    std::vector<RecordPlacement::Placed> plan;
    plan.reserve(doc.entries().size());
    RecordPlacement placement(doc.head().dataStart);
    for (size_t i = 0; i < doc.entries().size(); ++i) {
        plan.push_back(placement.place(i, doc.entries()[i].picture.encodedSize()));
    }
    return plan;
}

// The header, object directory and picture directory, carried as they are,
// with the listed pictures' record offsets rewritten on the way.
void writeHeaderRegion(ByteStream& out, ByteStream& source, const SkinDocument& doc,
                       const std::vector<RecordPlacement::Placed>& plan) {
    const THead& head = doc.head();
    const uint64_t directoryStart = pictureDirectoryOffset(head.objectCount);
    const uint64_t directoryEnd = head.directoryEnd();  // at most the data start (requireSavable)
    out.copyFrom(source, directoryStart);
    std::vector<unsigned char> directory(static_cast<size_t>(directoryEnd - directoryStart));
    source.read(directory.data(), directory.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        storeU32LE(directory.data() + kPictureEntrySize * i + kRecordOffsetField, plan[i].offset);
    }
    out.write(directory.data(), directory.size());
    out.copyFrom(source, head.dataStart - directoryEnd);
}

// Appends the record of entry i, in one pass: marker, length, dimensions, BMP.
void writeRecord(ByteStream& out, const PictureEntry& entry, const RecordPlacement::Placed& plan) {
    RecordHeader fields;
    fields.length = plan.length;
    fields.width = entry.width;
    fields.height = entry.height;
    unsigned char header[kRecordHeaderSize];
    StoreRecordHeader(header, fields);
    out.write(header, sizeof header);
    const uint64_t start = out.position();
    entry.picture.encode(out);
    // The length written ahead must be the length of what was written.
    if (out.position() - start != plan.length - kRecordDimensionsSize) {
        throw std::logic_error("a picture's encoding differs from the size it stated");
    }
}

}  // namespace

void WriteSkin(const SkinDocument& doc, const std::string& sourcePath, const std::string& targetPath,
               SkinObserver& observer) {
    RequireSavable(doc);
    FileStream source(sourcePath, FileStream::Mode::Read);
    WriteSkin(doc, source, targetPath, observer);
}

void WriteSkin(const SkinDocument& doc, ByteStream& source, const std::string& targetPath, SkinObserver& observer,
               const OutputWrapper& wrapOutput) {
    RequireSavable(doc);
    RequireOtherFile(source, targetPath);
    // A skin file changed while it is copied from is found before commit.
    const auto* sourceFile = dynamic_cast<const FileStream*>(&source);
    const std::optional<FileStamp> stamp = sourceFile ? StampOf(*sourceFile) : std::nullopt;
    requireUnchangedHeader(source, doc.head());

    const std::vector<RecordPlacement::Placed> plan = planRecords(doc);

    // Everything goes to a file beside the target, which replaces the target
    // only once complete; on any failure it is removed with the temporary.
    // Written straight through, the records go out gathered: the pictures'
    // rows from where they lie in memory, many records per system call.
    TemporaryFile temporary(targetPath);
    std::unique_ptr<ByteStream> wrapped = wrapOutput ? wrapOutput(temporary.stream()) : nullptr;
    std::optional<detail::GatheringWriter> gathering;
    if (!wrapped) gathering.emplace(temporary.stream());
    ByteStream& out = wrapped ? *wrapped : *gathering;

    writeHeaderRegion(out, source, doc, plan);
    observer.progressRange(0, doc.head().pictureCount, 0);
    for (size_t i = 0; i < doc.entries().size(); ++i) {
        writeRecord(out, doc.entries()[i], plan[i]);
        observer.progressPosition(static_cast<int>(i));
    }
    if (gathering) gathering->flush();
    wrapped.reset();
    if (sourceFile && (!stamp || !StillAsStamped(*sourceFile, sourceFile->path(), *stamp)))
        throw detail::SourceChanged();
    temporary.commit(Durability::Synced);
    // A file holds every replacement now.
    detail::DocumentAccess::markSaved(doc);
}

}  // namespace skin
