// gcftool carry BASE EDITED NEW OUT: the pictures EDITED changed against
// BASE applied to NEW, each in NEW's stored format, written to OUT through
// the same writer as save and import, from NEW's file. The plan is printed
// first, as a table or as JSON, before anything is written: what is printed
// never depends on how the write ends, which the exit status tells.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "carry_output.h"
#include "command_failure.h"
#include "commands.h"
#include "json_output.h"
#include "open_skin.h"
#include "progress_bar.h"
#include "skin/carry_plan.h"
#include "skin/failure.h"
#include "skin/utf8_path.h"
#include "write_edited.h"

namespace gcftool {

namespace {

const char* warningName(skin::CarryWarning kind) {
    switch (kind) {
    case skin::CarryWarning::Format: return "format";
    case skin::CarryWarning::Inexact: return "inexact";
    case skin::CarryWarning::Uncompressed: return "uncompressed";
    case skin::CarryWarning::Size: return "size";
    case skin::CarryWarning::Missing: return "missing";
    }
    return "?";
}

std::string nameOf(const std::optional<size_t>& index) { return index ? skin::DisplayName(*index) : "-"; }

nlohmann::ordered_json nameJson(const std::optional<size_t>& index) {
    return index ? nlohmann::ordered_json(skin::DisplayName(*index)) : nullptr;
}

// The row's reason and its warnings, on one line. A missing picture's
// warning is its reason, and so is a conflict's size.
std::string notes(const skin::CarryRow& row) {
    std::string text = row.reason;
    for (const skin::CarryNote& note : row.warnings) {
        if (note.kind == skin::CarryWarning::Missing) continue;
        if (note.kind == skin::CarryWarning::Size && row.action == skin::CarryAction::Conflict) continue;
        text += (text.empty() ? "" : "; ") + note.text;
    }
    return text;
}

}  // namespace

// Why the plan may not be written (--strict), or empty when it may.
std::string refusal(const skin::CarryPlan& plan, bool strict) {
    if (!strict) return {};
    const size_t conflicts = plan.count(skin::CarryAction::Conflict);
    const size_t warned = plan.objections() - conflicts;
    std::string text;
    if (conflicts != 0) text = std::to_string(conflicts) + (conflicts == 1 ? " conflict" : " conflicts");
    if (warned != 0) {
        text += (text.empty() ? "" : " and ") + std::to_string(warned) +
                (warned == 1 ? " picture with a warning" : " pictures with warnings");
    }
    return text.empty() ? text : text + " (--strict)";
}

void printTable(const skin::CarryPlan& plan) {
    std::printf("%-10s %-10s %-15s %s\n", "Picture", "Edited", "Action", "Notes");
    for (const skin::CarryRow& row : plan.rows) {
        std::string line = nameOf(row.target);
        line.resize(11, ' ');
        line += nameOf(row.edited);
        line.resize(22, ' ');
        line += skin::CarryActionName(row.action);
        const std::string text = notes(row);
        if (!text.empty()) {
            line.resize(std::max<size_t>(line.size() + 1, 38), ' ');
            line += text;
        }
        std::printf("%s\n", line.c_str());
    }
    std::printf("\n%s; %s\n", skin::DescribeCounts(plan).c_str(),
                plan.preferEdited ? "a conflict takes EDITED's picture" : "a conflict keeps NEW's picture");
}

nlohmann::ordered_json planJson(const skin::CarryPlan& plan, const CarryOptions& options) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const skin::CarryRow& row : plan.rows) {
        nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
        for (const skin::CarryNote& note : row.warnings)
            warnings.push_back({{"kind", warningName(note.kind)}, {"text", note.text}});
        const bool compared = row.base && row.edited;
        rows.push_back(
            {{"name", nameJson(row.target)},
             {"base", nameJson(row.base)},
             {"edited", nameJson(row.edited)},
             {"pairedBy", skin::PairingName(row.pairedBy)},
             {"action", skin::CarryActionName(row.action)},
             {"edit", compared ? nlohmann::ordered_json(skin::DifferenceName(row.edit)) : nullptr},
             {"change", compared && row.target ? nlohmann::ordered_json(skin::DifferenceName(row.change)) : nullptr},
             {"reason", row.reason.empty() ? nullptr : nlohmann::ordered_json(row.reason)},
             {"warnings", std::move(warnings)},
             {"inexactPixels", row.inexactPixels},
             {"applied", row.apply}});
    }
    return {{"base", options.base},
            {"edited", options.edited},
            {"new", options.target},
            {"pairing", skin::PairingName(plan.pairing)},
            {"preferEdited", plan.preferEdited},
            {"rows", std::move(rows)}};
}

namespace {

// OUT replaces its file only once complete, but it must not be one of the
// skins read: a slip of the arguments would lose the modified skin.
void requireOtherFile(const CarryOptions& options) {
    std::error_code error;
    const std::filesystem::path out = skin::PathFromUtf8(options.out);
    for (const std::string* read : {&options.base, &options.edited, &options.target}) {
        if (std::filesystem::equivalent(out, skin::PathFromUtf8(*read), error))
            throw skin::cannotCreate(options.out, "it is the skin being read");
    }
}

}  // namespace

int PrintPlanAndWrite(const skin::SkinFile& target, const skin::CarryPlan& plan, const std::string& refused,
                      nlohmann::ordered_json json, const std::string& out, bool dryRun, bool asJson) {
    const bool write = refused.empty() && !dryRun;
    if (asJson) {
        json["out"] = write ? nlohmann::ordered_json(out) : nullptr;
        json["carrying"] = write ? plan.applied() : 0;
        PrintJson(json);
    } else {
        printTable(plan);
        std::fflush(stdout);
    }
    if (!ProceedToWrite(refused, dryRun, asJson)) return kExitOk;
    WriteCarried(target, plan, out, asJson);
    return kExitOk;
}

int runCarry(const CarryOptions& options) {
    if (options.out.empty() && !options.dryRun) throw UsageError("carry needs OUT unless --dry-run is given");
    if (!options.dryRun) requireOtherFile(options);

    // The three skins are read one picture at a time, a row's pictures held
    // only while it is planned; OUT is written from NEW's file.
    skin::SkinFile base, edited, target;
    skin::CarryPlan plan;
    readNamingSkins({options.base, options.edited, options.target}, [&] {
        openSkinFile(base, options.base);
        openSkinFile(edited, options.edited);
        openSkinFile(target, options.target);
        ProgressBar comparing("Comparing");
        plan = skin::PlanCarry(base, edited, target,
                               {.pairBy = options.pairById ? skin::Pairing::Identifier : skin::Pairing::Position,
                                .preferEdited = options.preferEdited},
                               comparing);
        comparing.finish();
    });

    const std::string refused = refusal(plan, options.strict);
    return PrintPlanAndWrite(target, plan, refused, options.json ? planJson(plan, options) : nullptr, options.out,
                             options.dryRun, options.json);
}

}  // namespace gcftool
