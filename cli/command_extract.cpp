// gcftool extract SKIN [FOLDER]: every stored BMP image, byte for byte, into
// FOLDER/Img-N.bmp (by default the folder named after the skin).
//
// Each picture is written as soon as the walk has checked its record, and no
// picture is kept. A skin that fails part-way gives the files the window's
// Extract All Images writes after such a load, and the failure is then
// reported (exit 1).

#include <cstdio>

#include "commands.h"
#include "counted.h"
#include "open_skin.h"
#include "progress_bar.h"
#include "skin/record_scan.h"
#include "test_stop_point.h"

namespace gcftool {

int runExtract(const ExtractOptions& options) {
    const std::string folder = options.folder.empty() ? skin::SkinStem(options.skin) : options.folder;
    skin::ExtractScan extraction;
    ProgressBar progress("Extracting");
    WriteReports reports(progress);
    const std::exception_ptr failure = walkKeepingFailure(
        [&] { return skin::ScanAndExtract(extraction, options.skin, folder, reports); }, extraction.scan, options.skin);
    progress.finish();
    std::printf("%s extracted to %s\n", Counted(extraction.extracted, "picture").c_str(), folder.c_str());
    std::fflush(stdout);
    rethrowIfFailed(failure);
    if (extraction.extracted != 0) NoteWrittenFiles(Counted(extraction.extracted, "picture"), folder);
    return 0;
}

}  // namespace gcftool
