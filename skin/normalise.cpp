#include "skin/normalise.h"

#include "skin/bmp_fields.h"
#include "skin/byte_stream.h"
#include "skin/checked_math.h"
#include "skin/failure.h"

namespace skin {

namespace {
using namespace bmp;

std::optional<uint32_t> fieldU32(const std::vector<unsigned char>& b, size_t at) {
    if (b.size() < at + 4) return std::nullopt;
    return loadU32LE(b.data() + at);
}
std::optional<uint16_t> fieldU16(const std::vector<unsigned char>& b, size_t at) {
    if (b.size() < at + 2) return std::nullopt;
    return loadU16LE(b.data() + at);
}
}  // namespace

NormalisePlan PlanNormalisation(const std::vector<unsigned char>& image) {
    using Outcome = NormalisePlan::Outcome;
    NormalisePlan plan;
    // Too short for a file header: not ours to judge; the decoder refuses it
    // (or, when empty, makes the empty picture of it).
    if (image.size() < kFileHeaderSize) return plan;
    plan.pixelOffset = *fieldU32(image, kPixelOffsetField);
    // Pixel data that would start inside the file header: passed on as stored.
    if (plan.pixelOffset <= kFileHeaderSize) return plan;

    // Width and height are taken as unsigned: a negative one (top-down rows,
    // or a corrupt width) asks for more rows than any buffer holds.
    const auto width = fieldU32(image, kWidthField);
    const auto height = fieldU32(image, kHeightField);
    const auto bitsPerPixel = fieldU16(image, kBitsPerPixelField);
    if (!width || !height || !bitsPerPixel) {
        plan.outcome = Outcome::HeadersShort;
        return plan;
    }
    plan.stride = RowStride(*bitsPerPixel, *width);
    plan.rows = *height;
    plan.imageSize = checkedMul(plan.stride, plan.rows);
    if (plan.pixelOffset > image.size()) {
        plan.outcome = Outcome::OffsetPastEnd;
        return plan;
    }
    plan.present = image.size() - plan.pixelOffset;
    plan.outcome = plan.imageSize && *plan.imageSize <= plan.present ? Outcome::Cut : Outcome::RowsShort;
    return plan;
}

bool NormaliseStoredPicture(std::vector<unsigned char>& buffer) {
    const NormalisePlan plan = PlanNormalisation(buffer);
    if (plan.fails()) throw readError();
    if (plan.outcome == NormalisePlan::Outcome::AsStored) return false;

    // The normalised image is a prefix of the stored one: headers, colour
    // table and any bytes up to the pixel data, then exactly the described
    // rows. Cutting in place keeps the one buffer the loader read into.
    const uint64_t total = plan.pixelOffset + *plan.imageSize;  // at most the buffer's size
    buffer.resize(static_cast<size_t>(total));
    // With pixel data starting before offset 38 the image-size field is not
    // part of the kept headers: those bytes are pixels now, so it stays
    // unwritten rather than overwrite them.
    if (plan.pixelOffset >= kImageSizeField + 4) {
        storeU32LE(buffer.data() + kImageSizeField, static_cast<uint32_t>(*plan.imageSize));
    }
    storeU32LE(buffer.data() + kFileSizeField, static_cast<uint32_t>(total));
    return true;
}

Bitmap DecodeStoredPicture(std::vector<unsigned char> bytes) {
    const bool normalised = NormaliseStoredPicture(bytes);
    Bitmap picture = Bitmap::decode(std::move(bytes));
    if (!normalised && !picture.rowsComplete()) throw readError();
    return picture;
}

}  // namespace skin
