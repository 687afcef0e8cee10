#pragma once
// The carry's plan as gcftool prints it (command_carry.cpp), for carry and
// for apply, which prints a mod pack's carry in the same words.

#include <string>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "skin/carry_plan.h"

namespace gcftool {

// Why the plan may not be written (--strict), or empty when it may.
std::string refusal(const skin::CarryPlan& plan, bool strict);
// The table and its summary line.
void printTable(const skin::CarryPlan& plan);
// The plan as JSON, naming the three skins of options.
nlohmann::ordered_json planJson(const skin::CarryPlan& plan, const CarryOptions& options);
// The end carry and apply share: the plan first, so that it is seen also when
// writing fails (json, given only with --json, completed with OUT and the
// count to carry; else the table), then target written to out with the plan
// applied (WriteCarried), unless refused or a dry run.
int PrintPlanAndWrite(const skin::SkinFile& target, const skin::CarryPlan& plan, const std::string& refused,
                      nlohmann::ordered_json json, const std::string& out, bool dryRun, bool asJson);

}  // namespace gcftool
