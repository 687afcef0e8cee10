// gcftool export SKIN [FOLDER]: every decoded picture as FOLDER/Img-N.png
// (by default the folder named after the skin), with alpha where the picture
// has it, ready for an ordinary image editor.

#include <cstdio>

#include "commands.h"
#include "counted.h"
#include "open_skin.h"
#include "progress_bar.h"
#include "skin_png/png_codec.h"

namespace gcftool {

int runExport(const ExportOptions& options) {
    skin::SkinDocument doc;
    loadSkinOrFail(doc, options.skin);
    const std::string folder = options.folder.empty() ? skin::SkinStem(options.skin) : options.folder;

    ProgressBar progress("Exporting");
    const size_t written = skinpng::ExportAllPictures(doc, folder, progress);
    progress.finish();
    if (written != 0) NoteWrittenFiles(Counted(written, "picture"), folder);
    std::printf("%s exported to %s\n", Counted(written, "picture").c_str(), folder.c_str());
    return 0;
}

}  // namespace gcftool
