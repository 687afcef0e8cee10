#pragma once
// A mod pack applied to a skin: the carry's own plan (PlanCarry), with the
// pack as BASE and EDITED. The plan holds the rows carry BASE EDITED SKIN
// holds, but for the pictures EDITED did not change, which the pack does not
// know; ApplyCarry then writes what the carry writes.

#include "skin/carry_plan.h"
#include "skin_pack/mod_pack.h"

namespace skin::pack {

// Raises std::invalid_argument when the pack's pairing is not options.pairBy
// (the pack was paired once, when it was made).
CarryPlan PlanPackCarry(const ModPack& pack, const SkinDocument& target, const CarryOptions& options = {},
                        SkinObserver& observer = silentObserver());
// The same against a skin read picture by picture (SkinFile): its pictures
// are read one at a time, each only for its row.
CarryPlan PlanPackCarry(const ModPack& pack, const PictureSource& target, const CarryOptions& options = {},
                        SkinObserver& observer = silentObserver());

}  // namespace skin::pack
