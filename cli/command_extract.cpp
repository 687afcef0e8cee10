// gcftool extract SKIN [FOLDER]: every stored BMP image, byte for byte, into
// FOLDER/Img-N.bmp (by default the folder named after the skin).
//
// Each picture is written as soon as the walk has checked its record, and no
// picture is kept. A skin that fails part-way still gives the pictures read
// before the failure, which is then reported (exit 1).

#include <cstdio>

#include "commands.h"
#include "open_skin.h"
#include "progress_bar.h"
#include "skin/record_scan.h"

namespace gcftool {

int runExtract(const ExtractOptions& options) {
    const std::string folder = options.folder.empty() ? skin::SkinStem(options.skin) : options.folder;
    skin::SkinScan scan;
    ProgressBar progress("Extracting");
    const std::exception_ptr failure =
        walkKeepingFailure([&] { return skin::ScanAndExtract(scan, options.skin, folder, progress); }, options.skin);
    progress.finish();
    if (!scan.headerRead) rethrowIfFailed(failure);  // nothing was read, nothing to count
    std::printf("%zu pictures extracted to %s\n", scan.complete, folder.c_str());
    std::fflush(stdout);
    rethrowIfFailed(failure);
    return 0;
}

}  // namespace gcftool
