#include "skin/normalise.h"

#include <cstdint>

#include "skin/byte_stream.h"
#include "skin/bmp_fields.h"
#include "skin/checked_math.h"
#include "skin/failure.h"

namespace skin {

namespace {
// Fields touched: file size, pixel-data offset, width, height, bits per
// pixel and image size, always at their info-header offsets (bmp_fields.h).
using namespace bmp;

uint32_t fieldU32(const std::vector<unsigned char>& b, size_t at) {
    if (b.size() < at + 4) throw readError();
    return loadU32LE(b.data() + at);
}
uint16_t fieldU16(const std::vector<unsigned char>& b, size_t at) {
    if (b.size() < at + 2) throw readError();
    return loadU16LE(b.data() + at);
}
}  // namespace

void NormaliseStoredPicture(std::vector<unsigned char>& buffer) {
    // Too short for a file header: not ours to judge; the decoder refuses it
    // (or, when empty, makes the empty picture of it).
    if (buffer.size() < kFileHeaderSize) return;
    const uint32_t pixelOffset = fieldU32(buffer, kPixelOffsetField);
    // Pixel data that would start inside the file header: passed on as stored.
    if (pixelOffset <= kFileHeaderSize) return;

    // Width and height are taken as unsigned: a negative one (top-down rows,
    // or a corrupt width) asks for more rows than any buffer holds.
    const uint64_t width = fieldU32(buffer, kWidthField);
    const uint64_t height = fieldU32(buffer, kHeightField);
    const uint64_t bitsPerPixel = fieldU16(buffer, kBitsPerPixelField);

    // Rows are padded to whole 32-bit words. 16 bits x 32 bits cannot overflow.
    const uint64_t stride = (bitsPerPixel * width + 31) / 32 * 4;
    // An overflowing product exceeds any buffer: the rows run short.
    const auto imageSize = checkedMul(stride, height);
    if (!imageSize) throw readError();
    const auto total = checkedAdd(pixelOffset, *imageSize);
    if (!total || *total > buffer.size()) throw readError();

    // The normalised image is a prefix of the stored one: headers, colour
    // table and any bytes up to the pixel data, then exactly the described
    // rows. Cutting in place keeps the one buffer the loader read into.
    buffer.resize(static_cast<size_t>(*total));
    // With pixel data starting before offset 38 the image-size field is not
    // part of the kept headers: those bytes are pixels now, so it stays
    // unwritten rather than overwrite them.
    if (pixelOffset >= kImageSizeField + 4) {
        storeU32LE(buffer.data() + kImageSizeField, static_cast<uint32_t>(*imageSize));
    }
    storeU32LE(buffer.data() + kFileSizeField, static_cast<uint32_t>(*total));
}

}  // namespace skin
