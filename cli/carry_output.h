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

}  // namespace gcftool
