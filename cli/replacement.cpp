#include "replacement.h"

#include <charconv>
#include <limits>

#include "command_failure.h"
#include "skin/bitmap.h"
#include "skin/byte_stream.h"

namespace gcftool {

Replacement parseReplacement(const std::string& argument) {
    const size_t equals = argument.find('=');
    if (equals == std::string::npos || equals == 0 || equals + 1 == argument.size())
        throw UsageError("--replace expects N=FILE.bmp, got '" + argument + "'");
    size_t number = 0;
    const char* first = argument.data();
    const char* last = first + equals;
    auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || number == 0)
        throw UsageError("--replace expects a picture number from 1 before '=', got '" + argument + "'");
    return {number - 1, argument.substr(equals + 1)};
}

void checkRange(const Replacement& replacement, size_t pictureCount) {
    if (replacement.index >= pictureCount)
        throw UsageError("picture " + std::to_string(replacement.index + 1) + " is out of range: the skin has " +
                         std::to_string(pictureCount) + " pictures");
}

void applyReplacement(skin::PictureEntry& entry, const std::string& file) {
    skin::Bitmap picture = skin::Bitmap::decodeFile(file);
    uint64_t fileSize = 0;
    {
        skin::FileStream stream(file, skin::FileStream::Mode::Read);
        fileSize = stream.size();
    }
    // The record length is a 32-bit field holding 4 + the BMP length.
    if (fileSize > std::numeric_limits<uint32_t>::max() - 4U)
        throw CommandFailure("Picture file too large for a skin record: " + file);
    entry.picture = std::move(picture);
    // The record's dimension fields are 16 bits wide, as on the devices.
    entry.width = static_cast<uint16_t>(entry.picture.width());
    entry.height = static_cast<uint16_t>(entry.picture.height());
    entry.recordLength = static_cast<uint32_t>(fileSize + 4);
}

}  // namespace gcftool
