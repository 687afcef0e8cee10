// gcftool info SKIN [--json]: the skin summary and one line per picture.
// Every file that could be opened gets its JSON object.
//
// The skin is walked as the load walks it, without keeping its pictures. A
// skin that fails part-way lists the pictures read before the failure, then
// reports it (exit 1).

#include <cstdio>

#include <nlohmann/json.hpp>

#include "command_failure.h"
#include "commands.h"
#include "json_output.h"
#include "open_skin.h"
#include "progress_bar.h"
#include "skin/record_scan.h"

namespace gcftool {

namespace {

// A damaged skin is told by "complete": false and the failure's message, as
// well as by the exit status. A file that fails inside its header (an empty
// one) has no counts to give: they are null.
void printJson(const skin::SkinScan& scan, const std::exception_ptr& failure) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (size_t i = 0; i < scan.complete; ++i) {
        const skin::PictureEntry& e = scan.entries[i];
        entries.push_back({{"name", skin::DisplayName(i)},
                           {"id", skin::FormatPictureId(e.identifier)},
                           {"length", skin::DisplayedLength(e)},
                           {"width", e.width},
                           {"height", e.height}});
    }
    const auto counted = [&](uint16_t count) { return scan.headerRead ? nlohmann::ordered_json(count) : nullptr; };
    nlohmann::ordered_json out = {{"size", scan.size},
                                  {"objects", counted(scan.head.objectCount)},
                                  {"pictures", counted(scan.head.pictureCount)},
                                  {"entries", std::move(entries)},
                                  {"complete", failure == nullptr}};
    if (failure) out["error"] = FailureMessage(failure);
    PrintJson(out);
}

void printText(const skin::SkinScan& scan) {
    std::printf("Size:     %llu bytes\n", static_cast<unsigned long long>(scan.size));
    std::printf("Objects:  %u\n", unsigned{scan.head.objectCount});
    std::printf("Pictures: %u\n", unsigned{scan.head.pictureCount});
    if (scan.complete == 0) return;
    std::printf("\n%-10s %-32s %10s  %s\n", "Name", "Identifier", "Length", "Width x Height");
    for (size_t i = 0; i < scan.complete; ++i) {
        const skin::PictureEntry& e = scan.entries[i];
        std::printf("%-10s %-32s %10u  %u x %u\n", skin::DisplayName(i).c_str(),
                    skin::FormatPictureId(e.identifier).c_str(), skin::DisplayedLength(e), unsigned{e.width},
                    unsigned{e.height});
    }
}

}  // namespace

int runInfo(const InfoOptions& options) {
#ifdef ZORM_MOD_PACKS
    if (IsModPack(options.skin)) return runPackInfo(options);
#endif
    skin::SkinScan scan;
    ProgressBar progress("Loading");
    const std::exception_ptr failure =
        walkKeepingFailure([&] { return skin::ScanSkin(scan, options.skin, progress); }, scan, options.skin);
    progress.finish();
    // A file that fails inside its header has nothing to list; the JSON
    // object still says what was found.
    if (!scan.headerRead && !options.json) rethrowIfFailed(failure);
    if (options.json) printJson(scan, failure);
    else printText(scan);
    std::fflush(stdout);
    rethrowIfFailed(failure);
    return 0;
}

}  // namespace gcftool
