#include "skin/skin_loader.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "arena.h"
#include "document_access.h"
#include "skin/failure.h"
#include "skin/normalise.h"
#include "walk_skin.h"

namespace skin {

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
    Access::setSource(doc, *file);
    return loadGuarded(doc, *file, observer);
}

LoadResult LoadSkin(SkinDocument& doc, ByteStream& skin, SkinObserver& observer) {
    if (!doc.empty()) throw alreadyLoaded();
    return loadGuarded(doc, skin, observer);
}

}  // namespace skin
