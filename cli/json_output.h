#pragma once
// The one way gcftool prints JSON: one object on one line of standard output.

#include <nlohmann/json.hpp>

namespace gcftool {

// File names are bytes and need not be UTF-8 (a folder named on another
// system); JSON text must be. Bytes that are not UTF-8 become U+FFFD in
// every string, so that the output is always valid JSON and printing never
// fails half-way.
void PrintJson(const nlohmann::ordered_json& value);

}  // namespace gcftool
