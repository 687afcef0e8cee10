/*
 * Turns --replace arguments into picture indexes and files and refuses bad ones with UsageError.
 * Parsing and the check for duplicates need only the arguments; the range check needs the skin's
 * picture count.
 */
#include "replacement.h"

#include <charconv>

#include "command_failure.h"

namespace gcftool {

Replacement parseReplacement(const std::string& argument) {
    const size_t equals = argument.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == argument.size())
        throw UsageError("--replace expects N=FILE, got '" + argument + "'");
    size_t number = 0;
    const char* first = argument.data();
    const char* last = first + equals;
    auto [end, error] = std::from_chars(first, last, number);
    // Refuses "3x=a.bmp", where parsing stops early, as well as overflow, signs and 0, which would
    // wrap below zero in number - 1.
    if (error != std::errc() || end != last || number == 0)
        throw UsageError("--replace expects a picture number from 1 before '=', got '" + argument + "'");
    // Splits at the first '=' only: "3=a=b.bmp" gives index 2 and file "a=b.bmp".
    return {number - 1, argument.substr(equals + 1), argument};
}

void requireDistinct(const std::vector<Replacement>& replacements) {
    for (size_t i = 0; i < replacements.size(); ++i) {
        // Compares with earlier entries only, so each pair is seen once.
        for (size_t j = 0; j < i; ++j) {
            if (replacements[j].index == replacements[i].index)
                throw UsageError("picture " + std::to_string(replacements[i].index + 1) + " is replaced twice: '" +
                                 replacements[j].argument + "' and '" + replacements[i].argument + "'");
        }
    }
}

void checkRange(const Replacement& replacement, size_t pictureCount) {
    if (replacement.index >= pictureCount)
        throw UsageError("picture " + std::to_string(replacement.index + 1) + " is out of range: the skin has " +
                         std::to_string(pictureCount) + " pictures");
}

}  // namespace gcftool
