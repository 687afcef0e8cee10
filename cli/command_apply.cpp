// gcftool apply PACK SKIN OUT: a mod pack's pictures carried into SKIN as
// carry carries EDITED's into NEW (the pack stands for BASE and EDITED), and
// written to OUT through the same writer. The plan is printed first, in the
// carry's words: EDITED is the pack's picture, NEW is SKIN's.

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "carry_output.h"
#include "command_failure.h"
#include "commands.h"
#include "open_skin.h"
#include "progress_bar.h"
#include "skin/failure.h"
#include "skin/utf8_path.h"
#include "skin_pack/pack_carry.h"
#include "skin_pack/pack_file.h"

namespace gcftool {

namespace {

// OUT replaces its file only once complete, but it must not be a file read.
void requireOtherFile(const ApplyOptions& options) {
    std::error_code error;
    const std::filesystem::path out = skin::PathFromUtf8(options.out);
    if (std::filesystem::equivalent(out, skin::PathFromUtf8(options.skin), error))
        throw skin::cannotCreate(options.out, "it is the skin being read");
    if (std::filesystem::equivalent(out, skin::PathFromUtf8(options.pack), error))
        throw skin::cannotCreate(options.out, "it is the mod pack being read");
}

}  // namespace

int runApply(const ApplyOptions& options) {
    if (options.out.empty() && !options.dryRun) throw UsageError("apply needs OUT unless --dry-run is given");
    if (!options.dryRun) requireOtherFile(options);

    const skin::pack::ModPack pack = skin::pack::ReadPack(options.pack);
    // SKIN is read one picture at a time; OUT is written from its file.
    skin::SkinFile target;
    skin::CarryPlan plan;
    readNamingSkins({options.skin}, [&] {
        openSkinFile(target, options.skin);
        ProgressBar comparing("Comparing");
        plan = skin::pack::PlanPackCarry(pack, target, {.pairBy = pack.pairing, .preferEdited = options.preferPack},
                                         comparing);
        comparing.finish();
    });

    nlohmann::ordered_json json;
    if (options.json) {
        json = {{"pack", options.pack}, {"note", pack.note}};
        // The carry's plan, with the pack in place of BASE and EDITED.
        CarryOptions names;
        names.target = options.skin;
        const nlohmann::ordered_json carried = planJson(plan, names);
        for (auto it = carried.begin(); it != carried.end(); ++it)
            if (it.key() != "base" && it.key() != "edited") json[it.key()] = it.value();
    } else if (!pack.note.empty()) {
        std::printf("%s\n\n", pack.note.c_str());
    }
    return PrintPlanAndWrite(target, plan, refusal(plan, options.strict), std::move(json), options.out, options.dryRun,
                             options.json);
}

}  // namespace gcftool
