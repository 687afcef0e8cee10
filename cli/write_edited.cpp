/*
 * Saves the edited document and tells the user about it. ProceedToWrite decides whether to go on;
 * WriteEdited or WriteCarried then saves under a progress bar and passes the counts to
 * noteWritten. An exception from the save skips both the note and the printed line.
 */
#include "write_edited.h"

#include <cstdio>

#include "command_failure.h"
#include "commands.h"
#include "counted.h"
#include "progress_bar.h"
#include "skin/save_document.h"
#include "test_stop_point.h"

namespace gcftool {

bool ProceedToWrite(const std::string& refused, bool dryRun, bool json) {
    // Tested before dryRun, so a dry run of a refused plan throws as well.
    if (!refused.empty()) throw CommandFailure("Not written: " + refused);
    if (dryRun) {
        if (!json) std::printf("Dry run: nothing written\n");
        return false;
    }
    return true;
}

namespace {

void noteWritten(const std::string& out, bool json, size_t pictures, size_t changed, const char* changedWord) {
    // Runs in JSON mode too; only the printed line is left out there.
    NoteWritten(out);
    if (!json)
        std::printf("%s written with %s, %zu %s\n", out.c_str(), Counted(pictures, "picture").c_str(), changed,
                    changedWord);
}

}  // namespace

void WriteEdited(const skin::SkinDocument& doc, const std::string& out, bool json, size_t changed,
                 const char* changedWord) {
    ProgressBar saving("Saving");
    WriteReports reports(saving);
    skin::SaveDocument(doc, out, reports);
    saving.finish();
    noteWritten(out, json, doc.entries().size(), changed, changedWord);
}

void WriteCarried(const skin::SkinFile& target, const skin::CarryPlan& plan, const std::string& out, bool json) {
    ProgressBar saving("Saving");
    const size_t carried = skin::WriteCarry(target, plan, out, saving);
    // The bar ends before noteWritten prints its line.
    saving.finish();
    noteWritten(out, json, target.entries().size(), carried, "carried");
}

}  // namespace gcftool
