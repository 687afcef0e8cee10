#include "open_skin.h"

#include "command_failure.h"
#include "progress_bar.h"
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

void failUnlessLoaded(skin::LoadResult result, const std::string& path) {
    if (result == skin::LoadResult::CannotOpen) throw skin::cannotOpen(path);
    if (result == skin::LoadResult::TooManyPictures) throw CommandFailure("Skin includes more than 4096 pictures.");
}

int64_t loadSkinOrFail(skin::SkinDocument& doc, const std::string& path) {
    LoadReports reports;
    const skin::LoadResult result = skin::LoadSkin(doc, path, reports);
    reports.bar.finish();
    failUnlessLoaded(result, path);
    return reports.size;
}

std::exception_ptr walkKeepingFailure(const std::function<skin::LoadResult()>& walk, const std::string& path) {
    skin::LoadResult result{};
    try {
        result = walk();
    } catch (const skin::SkinError&) {
        // Only the walk's own failures wait for the report; the refusals
        // below and anything else go out at once.
        return std::current_exception();
    }
    failUnlessLoaded(result, path);
    return nullptr;
}

void rethrowIfFailed(const std::exception_ptr& failure) {
    if (failure) std::rethrow_exception(failure);
}

}  // namespace gcftool
