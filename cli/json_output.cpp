/*
 * Serialises a JSON value and flushes it to standard output.
 */
#include "json_output.h"

#include <cstdio>

namespace gcftool {

void PrintJson(const nlohmann::ordered_json& value) {
    // An indent of -1 adds no line breaks.
    const std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

}  // namespace gcftool
