#include "write_edited.h"

#include <cstdio>

#include "command_failure.h"
#include "commands.h"
#include "counted.h"
#include "progress_bar.h"
#include "skin/save_document.h"
#include "test_hook.h"

namespace gcftool {

bool ProceedToWrite(const std::string& refused, bool dryRun, bool json) {
    if (!refused.empty()) throw CommandFailure("Not written: " + refused);
    if (dryRun) {
        if (!json) std::printf("Dry run: nothing written\n");
        return false;
    }
    return true;
}

void WriteEdited(const skin::SkinDocument& doc, const std::string& out, bool json, size_t changed,
                 const char* changedWord) {
    ProgressBar saving("Saving");
    WriteReports reports(saving);
    skin::SaveDocument(doc, out, reports);
    saving.finish();
    NoteWritten(out);
    if (!json)
        std::printf("%s written with %s, %zu %s\n", out.c_str(), Counted(doc.entries().size(), "picture").c_str(),
                    changed, changedWord);
}

}  // namespace gcftool
