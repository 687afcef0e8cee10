#include "skin/skin_file.h"

#include "save_rules.h"
#include "skin/failure.h"
#include "skin/normalise.h"
#include "skin/skin_format.h"
#include "walk_skin.h"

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
    return detail::WalkSkin(head_, entries_, size_, *file_, silentObserver(), reader);
}

PictureEntry SkinFile::loadEntry(size_t index) const {
    if (index >= entries_.size()) throw listIndexOutOfBounds(static_cast<long long>(index));
    PictureEntry entry = entries_[index];
    const RecordHeader header = ReadRecordHeader(*file_, RecordPosition(head_.dataStart, entry.recordOffset));
    if (header.length != entry.recordLength || header.width != entry.width || header.height != entry.height ||
        !header.bmpLength())
        throw readError(DisplayName(index) + ": its record changed after the skin was opened");
    const auto length = static_cast<size_t>(*header.bmpLength());
    const std::shared_ptr<Room> room = freeRoom(length);
    file_->read(room->bytes.get(), length);
    entry.picture = DecodeStoredPicture(room, room->bytes.get(), length);
    return entry;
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
        room.bytes.reset();
        room.bytes = std::make_unique_for_overwrite<unsigned char[]>(size);
        room.capacity = size;
    }
    return *chosen;
}

ByteStream& SkinFile::stream() const { return *file_; }

bool SkinFile::unchanged() const { return file_ && stamp_ && StillAsStamped(*file_, path_, *stamp_); }

void SkinFile::requireUnchanged() const {
    if (!unchanged()) throw detail::SourceChanged();
}

}  // namespace skin
