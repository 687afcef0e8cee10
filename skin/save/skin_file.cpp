#include "skin/skin_file.h"

#include <algorithm>
#include <cstring>

#include "save_rules.h"
#include "skin/failure.h"
#include "skin/normalise.h"
#include "skin/skin_format.h"
#include "walk_skin.h"
#include "windowed_source.h"

namespace skin {

namespace {

// The walk's checks of each record from its header; the BMP is not read.
class HeadersOnly final : public detail::RecordReader {
public:
    void readRecord(ByteStream&, uint64_t, size_t, PictureEntry&, size_t) override {}
    void sharedRecord(size_t, const PictureEntry&, size_t) override {}
};

}  // namespace

LoadResult SkinFile::open(const std::string& path) {
    path_ = path;
    head_ = THead{};
    head_.path = path;
    entries_.clear();
    try {
        file_.emplace(path, FileStream::Mode::Read);
    } catch (const SkinError& e) {
        if (e.kind() != FailureKind::Open) throw;
        return LoadResult::CannotOpen;
    }
    stamp_ = StampOf(*file_);
    HeadersOnly reader;
    // A page at each place: a record's header, and the directory entry the
    // walk goes back to between records.
    detail::WindowedSource windowed(*file_, size_t{4} << 10);
    return detail::WalkSkin(head_, entries_, size_, windowed, silentObserver(), reader);
}

size_t SkinFile::bmpLengthOf(size_t index) const {
    if (index >= entries_.size()) throw listIndexOutOfBounds(static_cast<long long>(index));
    // The walk checked the length field, so that the BMP's length fits in memory.
    return static_cast<size_t>(*RecordHeader{.length = entries_[index].recordLength}.bmpLength());
}

void SkinFile::readRecordStart(size_t index, unsigned char* to, size_t n) const {
    const PictureEntry& entry = entries_[index];
    file_->seek(static_cast<int64_t>(RecordPosition(head_.dataStart, entry.recordOffset)), SeekOrigin::Begin);
    file_->read(to, n);
    const RecordHeader header = ParseRecordHeader(to);
    if (header.length != entry.recordLength || header.width != entry.width || header.height != entry.height)
        throw readError(DisplayName(index) + ": its record changed after the skin was opened");
}

void SkinFile::readBmpPart(size_t index, size_t from, unsigned char* to, size_t n) const {
    if (n == 0) return;
    const uint64_t record = RecordPosition(head_.dataStart, entries_[index].recordOffset);
    file_->seek(static_cast<int64_t>(record + kRecordHeaderSize + from), SeekOrigin::Begin);
    file_->read(to, n);
}

PictureEntry SkinFile::loadEntry(size_t index) const {
    const size_t length = bmpLengthOf(index);
    const std::shared_ptr<Room> room = freeRoom(kRecordHeaderSize + length);
    unsigned char* record = room->bytes.get();
    readRecordStart(index, record, kRecordHeaderSize + length);
    PictureEntry entry = entries_[index];
    entry.picture = DecodeStoredPicture(room, record + kRecordHeaderSize, length);
    return entry;
}

std::pair<PictureEntry, PictureEntry> SkinFile::loadPair(size_t index, const PictureSource& source,
                                                         size_t otherIndex) const {
    const auto* other = dynamic_cast<const SkinFile*>(&source);
    if (other == nullptr || other == this) return PictureSource::loadPair(index, source, otherIndex);
    const size_t length = bmpLengthOf(index);
    if (length != other->bmpLengthOf(otherIndex)) return PictureSource::loadPair(index, source, otherIndex);

    // Pieces small enough that both stay in the processor's cache from their
    // read to their comparison: the pair's bytes then cross the memory bus
    // about as often as they would for a reader that only streams them.
    constexpr size_t kPiece = size_t{256} << 10;
    if (!piece_) piece_ = std::make_unique_for_overwrite<unsigned char[]>(kRecordHeaderSize + kPiece);
    const std::shared_ptr<Room> room = freeRoom(kRecordHeaderSize + length);
    unsigned char* record = room->bytes.get();
    unsigned char* bmp = record + kRecordHeaderSize;
    const size_t first = std::min(kPiece, length);
    readRecordStart(index, record, kRecordHeaderSize + first);
    other->readRecordStart(otherIndex, piece_.get(), kRecordHeaderSize + first);
    bool same = std::memcmp(bmp, piece_.get() + kRecordHeaderSize, first) == 0;
    size_t done = first;
    while (same && done < length) {
        const size_t n = std::min(kPiece, length - done);
        readBmpPart(index, done, bmp + done, n);
        other->readBmpPart(otherIndex, done, piece_.get(), n);
        same = std::memcmp(bmp + done, piece_.get(), n) == 0;
        done += n;
    }
    readBmpPart(index, done, bmp + done, length - done);
    PictureEntry mine = entries_[index];
    mine.picture = DecodeStoredPicture(room, bmp, length);
    if (!same) return {std::move(mine), other->loadEntry(otherIndex)};
    PictureEntry theirs = other->entries_[otherIndex];
    theirs.picture = mine.picture;
    return {std::move(mine), std::move(theirs)};
}

std::shared_ptr<SkinFile::Room> SkinFile::freeRoom(size_t size) const {
    // A room is free when only this list holds it; a few are kept, as a
    // comparison holds a few pictures at a time.
    constexpr size_t kRooms = 4;
    std::shared_ptr<Room>* chosen = nullptr;
    for (std::shared_ptr<Room>& room : rooms_) {
        if (room.use_count() == 1 && (!chosen || room->capacity > (*chosen)->capacity)) chosen = &room;
    }
    if (!chosen && rooms_.size() < kRooms) chosen = &rooms_.emplace_back(std::make_shared<Room>());
    if (!chosen) return std::make_shared<Room>(Room{std::make_unique_for_overwrite<unsigned char[]>(size), size});
    Room& room = **chosen;
    if (room.capacity < size) {
        // Grown in steps, so that pictures a few bytes longer than the last
        // (a skin's pictures of one size, some with a byte more or less)
        // do not each map new memory and fault its pages in again.
        constexpr size_t kStep = size_t{256} << 10;
        const size_t capacity = size > SIZE_MAX - kStep ? size : (size + kStep - 1) / kStep * kStep;
        room.bytes.reset();
        room.bytes = std::make_unique_for_overwrite<unsigned char[]>(capacity);
        room.capacity = capacity;
    }
    return *chosen;
}

ByteStream& SkinFile::stream() const { return *file_; }

bool SkinFile::unchanged() const { return file_ && stamp_ && StillAsStamped(*file_, path_, *stamp_); }

void SkinFile::requireUnchanged() const {
    if (!unchanged()) throw detail::SourceChanged();
}

}  // namespace skin
