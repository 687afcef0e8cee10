// NormaliseStoredPicture on arbitrary bytes. The result keeps the headers and
// exactly the pixel rows the info header describes, so it is a prefix of the
// input (apart from the two size fields it rewrites), and its file-size field
// tells its length. Run-length encoded images and images without a pixel
// offset pass unchanged.

#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "skin/bmp_fields.h"
#include "skin/bmp_header.h"
#include "skin/byte_stream.h"
#include "skin/failure.h"
#include "skin/normalise.h"

namespace {
using skin::bmp::kFileSizeField;
using skin::bmp::kImageSizeField;
using skin::bmp::kPixelOffsetField;

bool insideField(size_t i, size_t field) { return i >= field && i < field + sizeof(uint32_t); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using fuzzsupport::fail;
    std::vector<unsigned char> buffer(data, data + size);
    bool normalised = false;
    try {
        normalised = skin::NormaliseStoredPicture(buffer);
    } catch (const skin::SkinError& e) {
        if (e.kind() != skin::FailureKind::Read) fail("normalisation raised something other than the read error");
        return 0;
    }
    // Run-length data passes whole, as does an image without a pixel offset.
    const bool passesWhole = skin::bmp::RunLengthEncoded(skin::bmp::ReadHeaderFields(data, size)) ||
                             size < kPixelOffsetField + sizeof(uint32_t) ||
                             skin::loadU32LE(data + kPixelOffsetField) <= skin::bmp::kFileHeaderSize;
    if (normalised == passesWhole) fail("normalisation cut an image it passes whole, or passed one it cuts");
    if (passesWhole) {
        if (buffer != std::vector<unsigned char>(data, data + size)) fail("an image passed on whole changed");
        return 0;
    }
    // The image-size field may lie beyond headers shorter than 38 bytes, so the
    // result may grow up to it; otherwise it never grows.
    if (buffer.size() > size && buffer.size() > kImageSizeField + sizeof(uint32_t))
        fail("normalisation grew the image");
    if (buffer.size() < kFileSizeField + sizeof(uint32_t) ||
        skin::loadU32LE(buffer.data() + kFileSizeField) != buffer.size())
        fail("file-size field does not tell the result's length");
    for (size_t i = 0; i < buffer.size() && i < size; ++i) {
        if (insideField(i, kFileSizeField) || insideField(i, kImageSizeField)) continue;
        if (buffer[i] != data[i]) fail("normalisation changed a byte other than the size fields");
    }
    return 0;
}
