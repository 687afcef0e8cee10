// gcftool extract SKIN [FOLDER]: every stored BMP image, byte for byte, into
// FOLDER/Img-N.bmp (by default the folder named after the skin).

#include <cstdio>

#include "commands.h"
#include "open_skin.h"
#include "progress_bar.h"
#include "skin/byte_stream.h"
#include "skin/extractor.h"

namespace gcftool {

int runExtract(const ExtractOptions& options) {
    skin::SkinDocument doc;
    loadSkinOrFail(doc, options.skin);
    const std::string folder = options.folder.empty() ? skin::SkinStem(options.skin) : options.folder;

    skin::FileStream file(options.skin, skin::FileStream::Mode::Read);
    ProgressBar progress("Extracting");
    skin::ExtractAllPictures(doc, file, folder, progress);
    progress.finish();
    std::printf("%zu pictures extracted to %s\n", doc.entries().size(), folder.c_str());
    return 0;
}

}  // namespace gcftool
