#include "skin/skin_copy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "bitmap_layout.h"
#include "copy_from_file.h"
#include "document_access.h"
#include "prefix_buffer.h"
#include "save_rules.h"
#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/normalise.h"
#include "skin/skin_format.h"
#include "skin/temporary_file.h"
#include "walk_skin.h"
#include "windowed_source.h"

namespace skin {

namespace {

// The bytes of a record's BMP read into memory: its headers and, when it is
// short, all of it; with the record header they fill the page a file stream
// reads ahead. The decoder and the normaliser read no further; the encoder
// reads the colour table too (read when it lies beyond) and only points at
// the rows.
constexpr size_t kBmpStart = 4080;
// The check reads each record's start through windows of this size.
constexpr size_t kCheckWindow = size_t{64} << 10;

// Small pieces of the file (a top-down picture's rows, written in reverse)
// come from a window read ahead instead of one system call each.
constexpr uint64_t kSmallCopy = 4096;
constexpr size_t kCopyWindow = size_t{256} << 10;

// What the check of the skin learns of the stored record each entry lists.
struct StoredRecord {
    uint64_t position = 0;  // of the record marker
    uint64_t bmpLength = 0;
    uint64_t encodedSize = 0;  // what the save writes of its picture
    bool asStored = false;     // the save writes the record exactly as the file holds it
};

// Reads the start of the BMP of bmpLength bytes at the stream's position into
// room for all of it, and decodes it as the load does. stored receives the
// bytes read, as the file holds them (normalisation rewrites two size fields
// in the room). The picture borrows the room and is valid until its next use.
Bitmap decodeStored(ByteStream& skin, uint64_t bmpLength, detail::PrefixBuffer& room,
                    std::vector<unsigned char>* stored) {
    const auto first = static_cast<size_t>(std::min<uint64_t>(bmpLength, kBmpStart));
    unsigned char* bmp = room.prepare(bmpLength, first);
    skin.read(bmp, first);
    if (stored) stored->insert(stored->end(), bmp, bmp + first);
    Bitmap picture = DecodeStoredPicture(nullptr, bmp, static_cast<size_t>(bmpLength));
    if (!stored) return picture;
    // The colour table, which the encoder copies, checked to lie within the BMP by the decoder.
    const Bitmap::Layout* layout = picture.layout();
    if (layout && !layout->isRle()) {
        const size_t tableEnd = layout->colourTableOffset + size_t{layout->colourCount} * layout->colourEntrySize;
        if (tableEnd > first) {
            room.prepare(bmpLength, tableEnd);
            skin.read(bmp + first, tableEnd - first);
            stored->insert(stored->end(), bmp + first, bmp + tableEnd);
        }
    }
    return picture;
}

// The new skin's bytes in the order they are written: pieces of the source,
// copied inside the system where it can (pieces that follow one another in
// the source go as one copy), and bytes from memory.
class Splicer {
public:
    Splicer(FileStream& out, FileStream& source) : out_(out), source_(source) {}

    void copy(uint64_t from, uint64_t n) {
        if (n == 0) return;
        if (pendingLength_ != 0 && pendingStart_ + pendingLength_ == from) {
            pendingLength_ += n;
            return;
        }
        flush();
        pendingStart_ = from;
        pendingLength_ = n;
    }
    void write(const unsigned char* bytes, size_t n) {
        flush();
        out_.write(bytes, n);
    }
    void flush() {
        if (pendingLength_ == 0) return;
        const uint64_t from = pendingStart_, n = pendingLength_;
        pendingLength_ = 0;
        if (n < kSmallCopy) {
            out_.write(windowed(from, static_cast<size_t>(n)), static_cast<size_t>(n));
        } else {
            source_.seek(static_cast<int64_t>(from), SeekOrigin::Begin);
            out_.copyFrom(source_, n);
        }
    }

private:
    // The n source bytes at from, from the window; the window is read again,
    // towards the side the pieces go, when they lie outside it.
    const unsigned char* windowed(uint64_t from, size_t n) {
        if (from < windowStart_ || from + n > windowStart_ + window_.size()) {
            const uint64_t start = from < windowStart_ && from + n > kCopyWindow ? from + n - kCopyWindow
                                   : from < windowStart_                         ? 0
                                                                                 : from;
            window_.resize(kCopyWindow);
            source_.seek(static_cast<int64_t>(start), SeekOrigin::Begin);
            size_t got = 0;
            while (got < window_.size()) {
                const size_t r = source_.readSome(window_.data() + got, window_.size() - got);
                if (r == 0) break;
                got += r;
            }
            window_.resize(got);
            windowStart_ = start;
            if (from + n > windowStart_ + window_.size()) throw readError();
        }
        return window_.data() + (from - windowStart_);
    }

    FileStream& out_;
    FileStream& source_;
    uint64_t pendingStart_ = 0;
    uint64_t pendingLength_ = 0;
    std::vector<unsigned char> window_;
    uint64_t windowStart_ = 0;
};

// The stream one record is encoded into. Of a stored record, what matches
// the file's record from its start is not written but copied from the file
// (a record the save writes as stored is copied whole), and the rows the
// encoder points at in the file's BMP are copied too; the rest is written.
class RecordEmitter final : public ByteStream {
public:
    // Without a splicer nothing is written: the emitter only finds out
    // whether a record would be written as stored.
    explicit RecordEmitter(Splicer* out) : out_(out) {}

    // A record stored at position, whose first bytes (record header and BMP
    // start, as stored) are known; the picture's encoder points into bmp,
    // room for the BMP's bmpLength bytes of which usable are in memory.
    void beginStored(uint64_t position, const std::vector<unsigned char>& known, const unsigned char* bmp,
                     uint64_t bmpLength, size_t usable) {
        begin();
        position_ = position;
        known_ = &known;
        bmp_ = reinterpret_cast<uintptr_t>(bmp);
        bmpLength_ = bmpLength;
        usable_ = usable;
        same_ = true;
    }
    // A record whose bytes are all in memory.
    void beginNew() { begin(); }
    // Ends the record; returns its length.
    uint64_t end() {
        asStored_ = same_ && known_ && written_ == kRecordHeaderSize + bmpLength_;
        if (same_ && out_) out_->copy(position_, written_);
        same_ = false;
        known_ = nullptr;
        return written_;
    }
    // Whether the record ended was written exactly as the file holds it.
    bool asStored() const { return asStored_; }

    size_t readSome(void*, size_t) override { throw readError(); }  // written only
    void write(const void* src, size_t n) override { memory(static_cast<const unsigned char*>(src), n); }
    void writeRetained(const void* src, size_t n) override {
        const auto at = reinterpret_cast<uintptr_t>(src);
        if (!known_ || at < bmp_ || at - bmp_ >= bmpLength_) {
            memory(static_cast<const unsigned char*>(src), n);
            return;
        }
        const uint64_t offset = at - bmp_;
        if (n > bmpLength_ - offset) throw std::logic_error("an encoding points past its picture's bytes");
        const size_t inMemory = offset < usable_ ? std::min<size_t>(n, usable_ - static_cast<size_t>(offset)) : 0;
        memory(static_cast<const unsigned char*>(src), inMemory);
        fromFile(kRecordHeaderSize + offset + inMemory, n - inMemory);
    }
    uint64_t seek(int64_t, SeekOrigin) override { throw std::logic_error("a record is written in one pass"); }
    uint64_t position() const override { return written_; }
    uint64_t size() override { return written_; }

private:
    void begin() {
        written_ = 0;
        known_ = nullptr;
        same_ = false;
    }
    // Ends the stretch that matches the file's record: copied from the file.
    void diverge() {
        same_ = false;
        if (out_) out_->copy(position_, written_);
    }
    void memory(const unsigned char* bytes, size_t n) {
        if (n == 0) return;
        if (same_) {
            if (written_ + n <= known_->size() && std::memcmp(bytes, known_->data() + written_, n) == 0) {
                written_ += n;
                return;
            }
            diverge();
        }
        if (out_) out_->write(bytes, n);
        written_ += n;
    }
    // n bytes of the stored record from recordOffset on.
    void fromFile(uint64_t recordOffset, uint64_t n) {
        if (n == 0) return;
        if (same_) {
            if (recordOffset == written_) {
                written_ += n;
                return;
            }
            diverge();
        }
        if (out_) out_->copy(position_ + recordOffset, n);
        written_ += n;
    }

    Splicer* out_;
    uint64_t position_ = 0;
    const std::vector<unsigned char>* known_ = nullptr;
    uintptr_t bmp_ = 0;
    uint64_t bmpLength_ = 0;
    size_t usable_ = 0;
    bool same_ = false;  // all written so far equals the stored record from its start
    bool asStored_ = false;
    uint64_t written_ = 0;
};

// Encodes picture as a record into emitter: the record header the save
// writes (the length field that of the picture's encoding), then the BMP.
// Returns the record's length.
uint64_t emitRecord(RecordEmitter& emitter, const Bitmap& picture, uint32_t length, uint16_t width, uint16_t height) {
    RecordHeader fields;
    fields.length = length;
    fields.width = width;
    fields.height = height;
    unsigned char header[kRecordHeaderSize];
    StoreRecordHeader(header, fields);
    emitter.write(header, sizeof header);
    picture.encode(emitter);
    return emitter.end();
}

// The check of the skin: the load's walk, each record decoded from its
// headers. Keeps where each entry's record lies, how long its picture's
// encoding is, and whether the save writes it as stored.
class CheckReader final : public detail::RecordReader {
public:
    CheckReader(const THead& head, std::vector<StoredRecord>& records) : head_(head), records_(records) {}

    void recordHeaderRead(const RecordHeader& header) override { header_ = header; }
    void readRecord(ByteStream& skin, uint64_t, size_t, PictureEntry& entry, size_t bmpLength) override {
        known_.resize(kRecordHeaderSize);
        StoreRecordHeader(known_.data(), header_);
        const Bitmap picture = decodeStored(skin, bmpLength, room_, &known_);
        StoredRecord stored{.position = RecordPosition(head_.dataStart, entry.recordOffset),
                            .bmpLength = bmpLength,
                            .encodedSize = picture.encodedSize(),
                            .asStored = false};
        // A picture too long for a record is refused when the records are placed.
        if (const std::optional<uint32_t> length = RecordLengthFor(stored.encodedSize)) {
            const size_t usable = known_.size() - kRecordHeaderSize;
            emitter_.beginStored(stored.position, known_, room_.prepare(bmpLength, usable), bmpLength, usable);
            emitRecord(emitter_, picture, *length, entry.width, entry.height);
            stored.asStored = emitter_.asStored();
        }
        records_.push_back(stored);
    }
    void sharedRecord(size_t, const PictureEntry&, size_t earlier) override { records_.push_back(records_[earlier]); }

private:
    const THead& head_;
    std::vector<StoredRecord>& records_;
    RecordHeader header_;
    std::vector<unsigned char> known_;
    detail::PrefixBuffer room_;
    RecordEmitter emitter_{nullptr};
};

// Writes the records, in directory order, each where the plan put it.
class RecordWriter {
public:
    RecordWriter(FileStream& source, Splicer& out) : source_(source), out_(out), emitter_(&out) {}

    // Entry's stored picture. A record written as stored is copied whole;
    // any other is read again from the file, which must still hold what the
    // check found, and encoded.
    void writeStored(const PictureEntry& entry, const StoredRecord& stored, const RecordPlacement::Placed& placed) {
        if (stored.asStored) {
            out_.copy(stored.position, kRecordHeaderSize + stored.bmpLength);
            return;
        }
        known_.resize(kRecordHeaderSize);
        source_.seek(static_cast<int64_t>(stored.position), SeekOrigin::Begin);
        source_.read(known_.data(), kRecordHeaderSize);
        if (loadU32LE(known_.data() + kRecordLengthField) != entry.recordLength ||
            loadU16LE(known_.data() + kRecordWidthField) != entry.width ||
            loadU16LE(known_.data() + kRecordHeightField) != entry.height) {
            throw detail::SourceChanged();
        }
        const Bitmap picture = decodeStored(source_, stored.bmpLength, room_, &known_);
        if (picture.encodedSize() != stored.encodedSize) throw detail::SourceChanged();
        const size_t usable = known_.size() - kRecordHeaderSize;
        emitter_.beginStored(stored.position, known_, room_.prepare(stored.bmpLength, usable), stored.bmpLength,
                             usable);
        check(emitRecord(emitter_, picture, placed.length, entry.width, entry.height), placed);
    }

    void writeReplacement(const PictureReplacement& replacement, const RecordPlacement::Placed& placed) {
        emitter_.beginNew();
        check(emitRecord(emitter_, replacement.picture, placed.length, replacement.width, replacement.height), placed);
    }

private:
    // The length placed ahead must be the length of what was written.
    static void check(uint64_t written, const RecordPlacement::Placed& placed) {
        if (written != kRecordHeaderSize + placed.length - kRecordDimensionsSize) {
            throw std::logic_error("a picture's encoding differs from the size it stated");
        }
    }

    FileStream& source_;
    Splicer& out_;
    RecordEmitter emitter_;
    detail::PrefixBuffer room_;
    std::vector<unsigned char> known_;
};

// The loaded document the file must still match, entry by entry.
void requireAsLoaded(const SkinDocument& doc, const THead& head, const std::vector<PictureEntry>& entries) {
    const THead& loaded = doc.head();
    if (head.pictureCount != loaded.pictureCount || head.headerWord != loaded.headerWord ||
        head.dataStart != loaded.dataStart || head.objectCount != loaded.objectCount ||
        entries.size() != doc.entries().size()) {
        throw detail::SourceChanged();
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const PictureEntry& now = entries[i];
        const PictureEntry& then = doc.entries()[i];
        if (now.identifier != then.identifier || now.recordOffset != then.recordOffset) throw detail::SourceChanged();
        if (!then.replaced &&
            (now.recordLength != then.recordLength || now.width != then.width || now.height != then.height)) {
            throw detail::SourceChanged();
        }
    }
}

// The skin as the check found it, its pictures read again on demand.
class CheckedSkin final : public StoredSkin {
public:
    CheckedSkin(FileStream& source, const THead& head, const std::vector<PictureEntry>& entries,
                const std::vector<StoredRecord>& records)
        : source_(source), head_(head), entries_(entries), records_(records) {}

    const THead& head() const override { return head_; }
    const std::vector<PictureEntry>& entries() const override { return entries_; }
    PictureEntry loadEntry(size_t index) const override {
        if (index >= entries_.size()) throw listIndexOutOfBounds(static_cast<long long>(index));
        const StoredRecord& record = records_[index];
        // The walk checked the length against what the file held; a file cut
        // since then raises the read error here.
        std::vector<unsigned char> bmp(static_cast<size_t>(record.bmpLength));
        source_.seek(static_cast<int64_t>(record.position + kRecordHeaderSize), SeekOrigin::Begin);
        source_.read(bmp.data(), bmp.size());
        PictureEntry entry = entries_[index];
        entry.picture = DecodeStoredPicture(std::move(bmp));
        return entry;
    }

private:
    FileStream& source_;
    const THead& head_;
    const std::vector<PictureEntry>& entries_;
    const std::vector<StoredRecord>& records_;
};

}  // namespace

namespace detail {

CopyResult CopyFromFile(const std::string& sourcePath, const std::string& targetPath,
                        const ReplacementsFor& replacementsFor, SkinObserver& observer, const SkinDocument* loaded) {
    CopyResult copied;
    copied.head.path = sourcePath;
    std::optional<FileStream> opened;
    try {
        opened.emplace(sourcePath, FileStream::Mode::Read);
    } catch (const SkinError& e) {
        // A loaded document's file gone since the load fails as its open does.
        if (e.kind() != FailureKind::Open || loaded) throw;
        copied.result = LoadResult::CannotOpen;
        return copied;
    }
    FileStream& source = *opened;
    // Any byte changed from here on, or from the document's load on, is
    // found at the end: the file is then no longer the same, or no longer
    // stands as it did.
    const std::optional<FileStamp> stamp = StampOf(source);
    if (loaded) {
        const std::optional<FileStamp>& load = detail::DocumentAccess::sourceStamp(*loaded);
        if (load && load != stamp) throw detail::SourceChanged();
    }

    // The check, before anything is written: the load's walk and failures.
    THead& head = copied.head;
    std::vector<PictureEntry> entries;
    std::vector<StoredRecord> records;
    CheckReader checker(head, records);
    detail::WindowedSource windowed(source, kCheckWindow);
    copied.result = detail::WalkSkin(head, entries, copied.size, windowed, silentObserver(), checker);
    if (copied.result != LoadResult::Loaded) return copied;
    if (loaded) requireAsLoaded(*loaded, head, entries);

    std::vector<PictureReplacement> replacements;
    if (replacementsFor) replacements = replacementsFor(CheckedSkin(source, head, entries, records));
    std::vector<const PictureReplacement*> replacementOf(entries.size(), nullptr);
    for (const PictureReplacement& replacement : replacements) {
        if (replacement.index >= entries.size()) throw listIndexOutOfBounds(static_cast<long long>(replacement.index));
        replacementOf[replacement.index] = &replacement;
    }

    detail::RequireDirectoryInHeaderRegion(head);
    detail::RequireOtherFile(source, targetPath);
    RecordPlacement placement(head.dataStart);
    std::vector<RecordPlacement::Placed> plan;
    plan.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const uint64_t encoded = replacementOf[i] ? replacementOf[i]->picture.encodedSize() : records[i].encodedSize;
        plan.push_back(placement.place(i, encoded));
    }

    // The header region as the file holds it; the directory's offsets are
    // put right at the end, when they differ.
    TemporaryFile temporary(targetPath);
    Splicer out(temporary.stream(), source);
    out.copy(0, head.dataStart);
    observer.progressRange(0, head.pictureCount, 0);
    RecordWriter writer(source, out);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (replacementOf[i]) {
            writer.writeReplacement(*replacementOf[i], plan[i]);
        } else {
            writer.writeStored(entries[i], records[i], plan[i]);
        }
        observer.progressPosition(static_cast<int>(i));
    }
    out.flush();

    bool moved = false;
    for (size_t i = 0; i < entries.size(); ++i) moved = moved || plan[i].offset != entries[i].recordOffset;
    if (moved) {
        std::vector<unsigned char> directory(static_cast<size_t>(kPictureEntrySize * entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            unsigned char* at = directory.data() + kPictureEntrySize * i;
            std::copy(entries[i].identifier.begin(), entries[i].identifier.end(), at);
            storeU32LE(at + kRecordOffsetField, plan[i].offset);
        }
        FileStream& file = temporary.stream();
        file.seek(static_cast<int64_t>(pictureDirectoryOffset(head.objectCount)), SeekOrigin::Begin);
        file.write(directory.data(), directory.size());
    }
    if (!stamp || !StillAsStamped(source, sourcePath, *stamp)) throw detail::SourceChanged();
    temporary.commit(Durability::Synced);
    copied.pictures = entries.size();
    return copied;
}

}  // namespace detail

CopyResult CopySkin(const std::string& sourcePath, const std::string& targetPath,
                    const ReplacementsFor& replacementsFor, SkinObserver& observer) {
    return detail::CopyFromFile(sourcePath, targetPath, replacementsFor, observer, nullptr);
}

}  // namespace skin
