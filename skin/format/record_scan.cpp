#include "skin/record_scan.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <system_error>

#include "walk_skin.h"
#include "skin/bmp_fields.h"
#include "skin/failure.h"
#include "skin/normalise.h"
#include "skin/temporary_file.h"
#include "skin/utf8_path.h"

namespace skin {

namespace {

constexpr size_t kMinimumBuffer = size_t{1} << 20;

// The bytes normalisation may rewrite in place: the file-size and image-size
// fields. Kept aside so that the visit sees the image as stored.
class SizeFields {
public:
    SizeFields(const unsigned char* bmp, size_t length) {
        for (size_t k = 0; k < kFields.size(); ++k) {
            present_[k] = length >= kFields[k] + 4;
            if (present_[k]) std::copy_n(bmp + kFields[k], 4, saved_[k].begin());
        }
    }
    void restore(unsigned char* bmp) const {
        for (size_t k = 0; k < kFields.size(); ++k) {
            if (present_[k]) std::copy_n(saved_[k].begin(), 4, bmp + kFields[k]);
        }
    }

private:
    static constexpr std::array<size_t, 2> kFields = {bmp::kFileSizeField, bmp::kImageSizeField};
    std::array<std::array<unsigned char, 4>, 2> saved_{};
    std::array<bool, 2> present_{};
};

// Reads each record into one buffer, grown to the largest record and never
// zero-filled, checks it exactly as the load decodes it, hands it to the
// visit and lets the picture go.
class ScanReader final : public detail::RecordReader {
public:
    ScanReader(const RecordVisitor& visit, SkinScan& scan) : visit_(visit), scan_(scan) {}

    void headerRead() override { scan_.headerRead = true; }

    void readRecord(ByteStream& skin, uint64_t, size_t index, PictureEntry& entry, size_t bmpLength) override {
        if (bmpLength > capacity_) {
            // Grown by doubling from 1 MiB, so that a skin's growing records
            // do not each map a new buffer and fault its pages in again.
            buffer_.reset();
            capacity_ = std::max({bmpLength, 2 * capacity_, kMinimumBuffer});
            buffer_.reset(new unsigned char[capacity_]);
        }
        unsigned char* bmp = buffer_.get();
        skin.read(bmp, bmpLength);
        const SizeFields stored(bmp, bmpLength);
        DecodeStoredPicture(nullptr, bmp, bmpLength);  // the load's checks; the picture is not kept
        stored.restore(bmp);
        if (visit_)
            visit_(ScannedRecord{
                .index = index, .entry = &entry, .bmp = bmp, .bmpLength = bmpLength, .sharesWith = std::nullopt});
        scan_.complete = index + 1;
    }
    void sharedRecord(size_t index, const PictureEntry& entry, size_t earlier) override {
        if (visit_)
            visit_(
                ScannedRecord{.index = index, .entry = &entry, .bmp = nullptr, .bmpLength = 0, .sharesWith = earlier});
        scan_.complete = index + 1;
    }

private:
    const RecordVisitor& visit_;
    SkinScan& scan_;
    std::unique_ptr<unsigned char[]> buffer_;
    size_t capacity_ = 0;
};

LoadResult scanGuarded(SkinScan& scan, ByteStream& skin, SkinObserver& observer, const RecordVisitor& visit) {
    try {
        ScanReader reader(visit, scan);
        const LoadResult result = detail::WalkSkin(scan.head, scan.entries, scan.size, skin, observer, reader);
        scan.state = result == LoadResult::Loaded ? LoadState::Loaded : LoadState::Refused;
        return result;
    } catch (...) {
        scan.state = LoadState::Failed;
        throw;
    }
}

}  // namespace

LoadResult ScanSkin(SkinScan& scan, const std::string& path, SkinObserver& observer, const RecordVisitor& visit) {
    scan.head.path = path;
    std::optional<FileStream> file;
    try {
        file.emplace(path, FileStream::Mode::Read);
    } catch (const SkinError& e) {
        if (e.kind() != FailureKind::Open) throw;
        scan.state = LoadState::NotOpened;
        return LoadResult::CannotOpen;
    }
    return scanGuarded(scan, *file, observer, visit);
}

LoadResult ScanSkin(SkinScan& scan, ByteStream& skin, SkinObserver& observer, const RecordVisitor& visit) {
    return scanGuarded(scan, skin, observer, visit);
}

LoadResult ScanAndExtract(SkinScan& scan, const std::string& path, const std::string& folder, SkinObserver& observer) {
    const std::filesystem::path base = PathFromUtf8(folder);
    bool folderMade = false;
    // Most often the folder exists already. A folder that cannot be made
    // shows up as the first picture file that cannot be created.
    auto makeFolder = [&] {
        if (folderMade) return;
        std::error_code ignored;
        std::filesystem::create_directory(base, ignored);
        folderMade = true;
    };
    auto fileOf = [&](size_t index) { return Utf8FromPath(base / (DisplayName(index) + ".bmp")); };

    // The files are copies of records the skin keeps, so they are not synced
    // one by one.
    const RecordVisitor write = [&](const ScannedRecord& record) {
        makeFolder();
        const std::string target = fileOf(record.index);
        if (record.sharesWith) {
            // The same record as an earlier picture, whose file holds its bytes.
            FileStream earlier(fileOf(*record.sharesWith), FileStream::Mode::Read);
            WriteFileReplacing(
                target, [&](ByteStream& out) { out.copyFrom(earlier, earlier.size()); }, Durability::Unsynced);
        } else {
            WriteFileReplacing(
                target, [&](ByteStream& out) { out.write(record.bmp, record.bmpLength); }, Durability::Unsynced);
        }
    };
    const LoadResult result = ScanSkin(scan, path, observer, write);
    if (result == LoadResult::Loaded) makeFolder();
    return result;
}

}  // namespace skin
