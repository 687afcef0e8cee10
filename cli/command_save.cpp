// gcftool save SKIN OUT [--replace N=FILE]... [--as-is]: a new skin from the
// loaded one with the given pictures replaced. A BMP replaces its picture as
// the window's upload does; a PNG is converted into the stored picture's
// format as the folder import converts it, or with --as-is stored as the
// window's drop stores it.

#include <cstdio>
#include <vector>

#include "commands.h"
#include "open_skin.h"
#include "progress_bar.h"
#include "replacement.h"
#include "skin/import_plan.h"
#include "skin/replace_picture.h"
#include "skin/skin_writer.h"
#include "skin_png/png_codec.h"

namespace gcftool {

int runSave(const SaveOptions& options) {
    // Malformed arguments are refused before the skin is read.
    std::vector<Replacement> replacements;
    for (const std::string& argument : options.replacements) replacements.push_back(parseReplacement(argument));
    requireDistinct(replacements);

    skin::SkinDocument doc;
    loadSkinOrFail(doc, options.skin);
    for (const Replacement& r : replacements) checkRange(r, doc.entries().size());
    const skin::ImportOptions png{.keepFormat = !options.asIs, .decodePng = skinpng::DecodePng};
    for (const Replacement& r : replacements) {
        if (!skin::IsPngName(r.file)) {
            skin::ReplacePicture(doc, r.index, r.file);
            continue;
        }
        skin::ImportRow row = skin::PlanPictureFile(doc, r.index, r.file, png);
        // The import's warnings, so that a conversion is not silent.
        for (const skin::ImportNote& note : row.warnings)
            std::printf("%s: %s\n", skin::DisplayName(r.index).c_str(), note.text.c_str());
        skin::ReplacePicture(doc, r.index, std::move(row.bmp));
    }

    ProgressBar progress("Saving");
    skin::WriteSkin(doc, options.skin, options.target, progress);
    progress.finish();
    NoteWritten(options.target);
    std::printf("%s written with %zu pictures, %zu replaced\n", options.target.c_str(), doc.entries().size(),
                replacements.size());
    return 0;
}

}  // namespace gcftool
