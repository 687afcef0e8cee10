// gcftool save SKIN OUT [--replace N=FILE.bmp]...: a new skin from the loaded
// one with the given pictures replaced.

#include <cstdio>
#include <vector>

#include "commands.h"
#include "open_skin.h"
#include "progress_bar.h"
#include "replacement.h"
#include "skin/replace_picture.h"
#include "skin/skin_writer.h"

namespace gcftool {

int runSave(const SaveOptions& options) {
    // Malformed arguments are refused before the skin is read.
    std::vector<Replacement> replacements;
    for (const std::string& argument : options.replacements) replacements.push_back(parseReplacement(argument));

    skin::SkinDocument doc;
    loadSkinOrFail(doc, options.skin);
    for (const Replacement& r : replacements) checkRange(r, doc.entries().size());
    for (const Replacement& r : replacements) skin::ReplacePicture(doc, r.index, r.file);

    ProgressBar progress("Saving");
    skin::WriteSkin(doc, options.skin, options.target, progress);
    progress.finish();
    std::printf("%s written with %zu pictures, %zu replaced\n", options.target.c_str(), doc.entries().size(),
                replacements.size());
    return 0;
}

}  // namespace gcftool
