// gcftool save SKIN OUT [--replace N=FILE]... [--as-is]: a new skin from the
// skin file with the given pictures replaced. A BMP replaces its picture as
// the window's upload does; a PNG is converted into the stored picture's
// format as the folder import converts it, or with --as-is stored as the
// window's drop stores it.

#include <cstdio>
#include <vector>

#include "commands.h"
#include "counted.h"
#include "open_skin.h"
#include "progress_bar.h"
#include "replacement.h"
#include "skin/import_plan.h"
#include "skin/replace_picture.h"
#include "skin/skin_copy.h"
#include "skin_png/png_codec.h"
#include "test_stop_point.h"

namespace gcftool {

int runSave(const SaveOptions& options) {
    // Malformed arguments are refused before the skin is read.
    std::vector<Replacement> replacements;
    for (const std::string& argument : options.replacements) replacements.push_back(parseReplacement(argument));
    requireDistinct(replacements);

    // Written from the skin file in one pass: the replacements are read once
    // the skin has passed the load's checks, before anything is written.
    const skin::ImportOptions png{.keepFormat = !options.asIs, .decodePng = skinpng::DecodePng};
    const skin::ReplacementsFor read = [&](const skin::StoredSkin& stored) {
        for (const Replacement& r : replacements) checkRange(r, stored.entries().size());
        std::vector<skin::PictureReplacement> pictures;
        for (const Replacement& r : replacements) {
            if (!skin::IsPngName(r.file)) {
                pictures.push_back(skin::ReadReplacement(r.index, r.file));
                continue;
            }
            skin::ImportRow row = skin::PlanPictureFile(stored.loadEntry(r.index), r.index, r.file, png);
            // The import's warnings, so that a conversion is not silent.
            for (const skin::ImportNote& note : row.warnings)
                std::printf("%s: %s\n", skin::DisplayName(r.index).c_str(), note.text.c_str());
            pictures.push_back(skin::ReadReplacement(r.index, std::move(row.bmp)));
        }
        return pictures;
    };
    ProgressBar progress("Saving");
    WriteReports reports(progress);
    const skin::CopyResult copied = skin::CopySkin(options.skin, options.target, read, reports);
    progress.finish();
    failUnlessLoaded(copied.result, options.skin, copied.head, copied.size);
    NoteWritten(options.target);
    std::printf("%s written with %s, %zu replaced\n", options.target.c_str(),
                Counted(copied.pictures, "picture").c_str(), replacements.size());
    return 0;
}

}  // namespace gcftool
