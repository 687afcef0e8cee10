#include "skin/record_scan.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "skin/bmp_header.h"
#include "skin/failure.h"
#include "skin/normalise.h"
#include "skin/picture_folder.h"
#include "walk_skin.h"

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
    static constexpr std::array<size_t, 2> kFields = bmp::kRewrittenSizeFields;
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

// Opens the skin for a walk; nullopt when it cannot be opened, with scan
// holding the load's outcome for that.
std::optional<FileStream> openSkin(SkinScan& scan, const std::string& path) {
    scan.head.path = path;
    try {
        return std::optional<FileStream>(std::in_place, path, FileStream::Mode::Read);
    } catch (const SkinError& e) {
        if (e.kind() != FailureKind::Open) throw;
        scan.state = LoadState::NotOpened;
        return std::nullopt;
    }
}

}  // namespace

LoadResult ScanSkin(SkinScan& scan, const std::string& path, SkinObserver& observer, const RecordVisitor& visit) {
    std::optional<FileStream> file = openSkin(scan, path);
    if (!file) return LoadResult::CannotOpen;
    return scanGuarded(scan, *file, observer, visit);
}

LoadResult ScanSkin(SkinScan& scan, ByteStream& skin, SkinObserver& observer, const RecordVisitor& visit) {
    return scanGuarded(scan, skin, observer, visit);
}

LoadResult ScanAndExtract(ExtractScan& extraction, const std::string& path, const std::string& folder,
                          SkinObserver& observer) {
    SkinScan& scan = extraction.scan;
    std::optional<FileStream> file = openSkin(scan, path);
    if (!file) return LoadResult::CannotOpen;
    // Made once the skin is open, as Extract All Images makes it: also when
    // the skin is refused or fails before its first picture.
    PictureFolder out(folder, kStoredPictureExtension);

    bool writing = false;  // a failure now is the extraction's, not the load's
    bool checked = false;
    const RecordVisitor write = [&](const ScannedRecord& record) {
        writing = true;
        // Every name the header promises, before the first file is written.
        if (!checked) out.requireNoneBeingRead(scan.head.pictureCount);
        checked = true;
        if (record.sharesWith) {
            // The same record as an earlier picture, whose file holds its bytes.
            FileStream earlier(out.fileOf(*record.sharesWith), FileStream::Mode::Read);
            out.write(record.index, [&](ByteStream& to) { to.copyFrom(earlier, earlier.size()); });
        } else {
            out.write(record.index, [&](ByteStream& to) { to.write(record.bmp, record.bmpLength); });
        }
        writing = false;
        extraction.extracted = out.written();
    };
    try {
        return scanGuarded(scan, *file, observer, write);
    } catch (const SkinError&) {
        if (writing) throw;
        // The load failed at the last picture listed. Extract All Images,
        // after such a load, reads that picture's record again from the
        // file and writes it when it reads whole; so does this.
        try {
            WriteStoredPictures(out, *file, scan.head.dataStart, scan.entries, scan.complete, observer);
            extraction.extracted = out.written();
        } catch (const SkinError& e) {
            // A record the load could not read fails the same way again: the
            // load's failure stands for both. Writing its file failed: that
            // is the extraction's own failure.
            if (e.kind() != FailureKind::Read) throw;
        }
        throw;
    }
}

}  // namespace skin
