#include "open_skin.h"

#include "command_failure.h"
#include "progress_bar.h"
#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/skin_loader.h"

namespace gcftool {

namespace {
// Shows the load's progress and keeps its size report, which the document
// does not hold.
class LoadReports final : public skin::SkinObserver {
public:
    int64_t size = 0;
    ProgressBar bar{"Loading"};
    void skinSize(int64_t bytes) override { size = bytes; }
    void progressRange(int minimum, int maximum, int position) override {
        bar.progressRange(minimum, maximum, position);
    }
    void progressPosition(int position) override { bar.progressPosition(position); }
};
}  // namespace

namespace {
// Why a skin's picture count was refused. A count whose directory alone would
// not fit in the file is no skin's: most often another kind of file (a PNG
// renamed .gcf has part of its width there).
std::string tooManyReason(const skin::THead& head, uint64_t size) {
    std::string reason =
        "picture count " + std::to_string(head.pictureCount) + " is above " + std::to_string(skin::kMaxPictures);
    if (head.directoryEnd() > size) reason = "not a skin file: " + reason;
    return reason;
}

// The load reports only that the skin cannot be opened; opening it once more
// raises the failure with the system's reason.
skin::SkinError openFailure(const std::string& path) {
    try {
        skin::FileStream again(path, skin::FileStream::Mode::Read);
    } catch (const skin::SkinError& e) {
        if (e.kind() == skin::FailureKind::Open) return e;
    }
    return skin::cannotOpen(path);
}
}  // namespace

void failUnlessLoaded(skin::LoadResult result, const std::string& path, const skin::THead& head, uint64_t size) {
    if (result == skin::LoadResult::CannotOpen) throw openFailure(path);
    if (result == skin::LoadResult::TooManyPictures) throw skin::tooManyPictures(tooManyReason(head, size));
}

int64_t loadSkinOrFail(skin::SkinDocument& doc, const std::string& path) {
    LoadReports reports;
    const skin::LoadResult result = skin::LoadSkin(doc, path, reports);
    reports.bar.finish();
    failUnlessLoaded(result, path, doc.head(), static_cast<uint64_t>(reports.size));
    return reports.size;
}

int64_t loadNamingSkin(skin::SkinDocument& doc, const std::string& path) {
    try {
        return loadSkinOrFail(doc, path);
    } catch (const skin::SkinError& e) {
        if (e.kind() == skin::FailureKind::Open) throw;  // "Cannot open file <path>"
        throw CommandFailure(path + ": " + skin::WithReason(e));
    }
}

void openSkinFile(skin::SkinFile& file, const std::string& path) {
    failUnlessLoaded(file.open(path), path, file.head(), file.size());
}

void readNamingSkins(const std::vector<std::string>& paths, const std::function<void()>& read) {
    try {
        read();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        for (const std::string& path : paths) {
            try {
                skin::SkinScan scan;
                failUnlessLoaded(skin::ScanSkin(scan, path), path, scan.head, scan.size);
            } catch (const skin::SkinError& e) {
                if (e.kind() == skin::FailureKind::Open) throw;
                throw CommandFailure(path + ": " + skin::WithReason(e));
            }
        }
        std::rethrow_exception(failure);
    }
}

std::exception_ptr walkKeepingFailure(const std::function<skin::LoadResult()>& walk, const skin::SkinScan& scan,
                                      const std::string& path) {
    skin::LoadResult result{};
    try {
        result = walk();
    } catch (const skin::SkinError&) {
        // Only the walk's own failures wait for the report; the refusals
        // below and anything else go out at once.
        return std::current_exception();
    }
    failUnlessLoaded(result, path, scan.head, scan.size);
    return nullptr;
}

void rethrowIfFailed(const std::exception_ptr& failure) {
    if (failure) std::rethrow_exception(failure);
}

}  // namespace gcftool
