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

int64_t loadSkinOrFail(skin::SkinDocument& doc, const std::string& path) {
    LoadReports reports;
    const skin::LoadResult result = skin::LoadSkin(doc, path, reports);
    reports.bar.finish();
    if (result == skin::LoadResult::CannotOpen) throw skin::cannotOpen(path);
    if (result == skin::LoadResult::TooManyPictures) throw CommandFailure("Skin includes more than 4096 pictures.");
    return reports.size;
}

}  // namespace gcftool
