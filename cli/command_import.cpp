// gcftool import SKIN FOLDER OUT: the pictures of FOLDER (Img-N.bmp or
// Img-N.png, as extract and export write them) back into the skin, each in
// its stored picture's format unless --as-is, written to OUT through the same
// writer as save: from the skin file, only the replaced pictures from memory.
// The plan is printed first, as a table or as JSON, before anything is
// written: what is printed never depends on how the write ends, which the
// exit status tells.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "command_failure.h"
#include "commands.h"
#include "json_output.h"
#include "open_skin.h"
#include "progress_bar.h"
#include "skin/import_plan.h"
#include "skin/utf8_path.h"
#include "skin_png/png_codec.h"
#include "write_edited.h"

namespace gcftool {

namespace {

const char* warningName(skin::ImportWarning kind) {
    switch (kind) {
    case skin::ImportWarning::BothFiles: return "both";
    case skin::ImportWarning::Size: return "size";
    case skin::ImportWarning::Format: return "format";
    case skin::ImportWarning::Inexact: return "inexact";
    case skin::ImportWarning::Uncompressed: return "uncompressed";
    }
    return "?";
}

std::string fileName(const std::string& path) {
    return path.empty() ? "-" : skin::Utf8FromPath(skin::PathFromUtf8(path).filename());
}

// The row's warnings, or the reason it was refused, on one line.
std::string notes(const skin::ImportRow& row) {
    std::string text = row.reason;
    for (const skin::ImportNote& note : row.warnings) text += (text.empty() ? "" : "; ") + note.text;
    return text;
}

// Why the plan may not be written, or empty when it may.
std::string refusal(const skin::ImportPlan& plan, bool strict) {
    const size_t refused = plan.count(skin::ImportAction::Refused);
    if (refused != 0) return std::to_string(refused) + (refused == 1 ? " file" : " files") + " refused";
    if (!strict) return {};
    size_t warned = 0;
    for (const skin::ImportRow& row : plan.rows) warned += row.hasFormatOrSizeWarning() ? 1 : 0;
    if (warned == 0) return {};
    return std::to_string(warned) + (warned == 1 ? " picture has a warning" : " pictures have warnings") +
           " (--strict)";
}

void printTable(const skin::ImportPlan& plan) {
    std::printf("%-10s %-14s %-10s %s\n", "Picture", "File", "Action", "Notes");
    for (const skin::ImportRow& row : plan.rows) {
        std::string line = skin::DisplayName(row.index);
        line.resize(11, ' ');
        line += fileName(row.file);
        line.resize(std::max<size_t>(line.size() + 1, 26), ' ');
        line += skin::ActionName(row.action);
        const std::string text = notes(row);
        if (!text.empty()) {
            line.resize(std::max<size_t>(line.size() + 1, 37), ' ');
            line += text;
        }
        std::printf("%s\n", line.c_str());
    }
    for (const skin::IgnoredFile& file : plan.ignored)
        std::printf("Ignored: %s\n", skin::DescribeIgnored(file).c_str());
    std::printf("\n%s; %s\n", skin::DescribeCounts(plan).c_str(),
                plan.keepFormat ? "keeping each picture's stored format" : "storing each file as it is");
}

nlohmann::ordered_json planJson(const skin::ImportPlan& plan) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const skin::ImportRow& row : plan.rows) {
        nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
        for (const skin::ImportNote& note : row.warnings)
            warnings.push_back({{"kind", warningName(note.kind)}, {"text", note.text}});
        nlohmann::ordered_json item = {{"name", skin::DisplayName(row.index)},
                                       {"file", row.file.empty() ? nullptr : nlohmann::ordered_json(row.file)},
                                       {"action", skin::ActionName(row.action)},
                                       {"warnings", std::move(warnings)},
                                       {"inexactPixels", row.inexactPixels}};
        if (row.action == skin::ImportAction::Refused) item["reason"] = row.reason;
        rows.push_back(std::move(item));
    }
    nlohmann::ordered_json ignored = nlohmann::ordered_json::array();
    for (const skin::IgnoredFile& file : plan.ignored) {
        ignored.push_back({{"name", file.name},
                           {"reason", file.reason},
                           {"looksLike", file.looksLike.empty() ? nullptr : nlohmann::ordered_json(file.looksLike)}});
    }
    return {{"folder", plan.folder},
            {"keepFormat", plan.keepFormat},
            {"rows", std::move(rows)},
            {"ignored", std::move(ignored)}};
}

}  // namespace

int runImport(const ImportOptions& options) {
    if (options.target.empty() && !options.dryRun) throw UsageError("import needs OUT unless --dry-run is given");

    skin::SkinDocument doc;
    loadSkinOrFail(doc, options.skin);
    skin::ImportOptions planOptions{.keepFormat = !options.asIs, .decodePng = skinpng::DecodePng};
    ProgressBar reading("Reading");
    skin::ImportPlan plan = skin::PlanImport(doc, options.folder, planOptions, reading);
    reading.finish();

    const std::string refused = refusal(plan, options.strict);
    const bool write = refused.empty() && !options.dryRun;
    // The plan comes first, so that it is seen also when writing fails.
    if (options.json) {
        nlohmann::ordered_json out = planJson(plan);
        out["out"] = write ? nlohmann::ordered_json(options.target) : nullptr;
        out["replacing"] = write ? plan.count(skin::ImportAction::Replace) : 0;
        PrintJson(out);
    } else {
        printTable(plan);
        std::fflush(stdout);
    }
    if (!ProceedToWrite(refused, options.dryRun, options.json)) return kExitOk;
    const size_t replaced = skin::ApplyImport(doc, plan, skin::ReplaceRows(plan));
    WriteEdited(doc, options.target, options.json, replaced, "replaced");
    return kExitOk;
}

}  // namespace gcftool
