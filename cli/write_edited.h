#pragma once
// The end that import and carry share: their plan is printed, then a refusal
// stops the command, a dry run stops it quietly, and otherwise the edited
// document is written to OUT.

#include <cstddef>
#include <string>

#include "skin/carry_plan.h"
#include "skin/picture_table.h"
#include "skin/skin_file.h"

namespace gcftool {

// Throws "Not written: <refused>" when refused is not empty; says "Dry run:
// nothing written" (not in JSON) and answers false for a dry run.
bool ProceedToWrite(const std::string& refused, bool dryRun, bool json);

// Writes doc to out with a progress bar, notes OUT as written, and prints
// "OUT written with N pictures, <changed> <changedWord>" (not in JSON).
void WriteEdited(const skin::SkinDocument& doc, const std::string& out, bool json, size_t changed,
                 const char* changedWord);

// The same for a carry's plan into target, read picture by picture: target's
// file copied with the plan's pictures (WriteCarry), "N carried".
void WriteCarried(const skin::SkinFile& target, const skin::CarryPlan& plan, const std::string& out, bool json);

}  // namespace gcftool
