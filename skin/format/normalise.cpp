#include "skin/normalise.h"

#include "skin/bmp_header.h"
#include "skin/failure.h"

namespace skin {

namespace {

// Cuts the image at data to its normalised length in place (the two size
// fields rewritten); returns that length, or none when it is passed on
// unchanged (plan says which way). Raises the read error when the plan fails.
std::optional<size_t> normaliseInPlace(unsigned char* data, size_t size, NormalisePlan& plan) {
    plan = PlanNormalisation(data, size);
    if (plan.fails()) throw readError();
    if (plan.unchanged()) return std::nullopt;

    // The normalised image is a prefix of the stored one: headers, colour
    // table and any bytes up to the pixel data, then exactly the described
    // rows. Cutting in place keeps the one buffer the loader read into.
    const uint64_t total = plan.pixelOffset + *plan.imageSize;  // at most the buffer's size
    // With pixel data starting before offset 38 the image-size field is not
    // part of the kept headers: those bytes are pixels now, so it stays
    // unwritten rather than overwrite them.
    const bool imageSizeKept = bmp::HeadersHoldImageSize(plan.pixelOffset);
    bmp::RewriteSizeFields(
        data, static_cast<uint32_t>(total),
        imageSizeKept ? std::optional<uint32_t>(static_cast<uint32_t>(*plan.imageSize)) : std::nullopt);
    return static_cast<size_t>(total);
}
}  // namespace

NormalisePlan PlanNormalisation(const std::vector<unsigned char>& image) {
    return PlanNormalisation(image.data(), image.size());
}

NormalisePlan PlanNormalisation(const unsigned char* bytes, size_t size) {
    using Outcome = NormalisePlan::Outcome;
    const bmp::HeaderFields fields = bmp::ReadHeaderFields(bytes, size);
    NormalisePlan plan;
    // Too short for a file header: not ours to judge; the decoder refuses it
    // (or, when empty, makes the empty picture of it).
    if (!fields.pixelOffset) return plan;
    plan.pixelOffset = *fields.pixelOffset;
    // Run-length data is as long as its runs: whole, whatever its rows take.
    if (bmp::RunLengthEncoded(fields)) {
        plan.outcome = Outcome::Whole;
        plan.present = plan.pixelOffset < size ? size - plan.pixelOffset : 0;
        return plan;
    }
    // Pixel data that would start inside the file header: passed on as stored.
    if (plan.pixelOffset <= bmp::kFileHeaderSize) return plan;

    const std::optional<bmp::NormaliserReading> reading = bmp::ReadForNormaliser(fields);
    if (!reading) {
        plan.outcome = Outcome::HeadersShort;
        return plan;
    }
    plan.stride = reading->stride;
    plan.rows = reading->rows;
    plan.imageSize = reading->imageSize;
    if (plan.pixelOffset > size) {
        plan.outcome = Outcome::OffsetPastEnd;
        return plan;
    }
    plan.present = size - plan.pixelOffset;
    plan.outcome = plan.imageSize && *plan.imageSize <= plan.present ? Outcome::Cut : Outcome::RowsShort;
    return plan;
}

bool NormaliseStoredPicture(std::vector<unsigned char>& buffer) {
    NormalisePlan plan;
    const std::optional<size_t> total = normaliseInPlace(buffer.data(), buffer.size(), plan);
    if (!total) return false;
    buffer.resize(*total);
    return true;
}

Bitmap DecodeStoredPicture(std::vector<unsigned char> bytes) {
    auto owner = std::make_shared<std::vector<unsigned char>>(std::move(bytes));
    unsigned char* data = owner->data();
    const size_t size = owner->size();
    return DecodeStoredPicture(std::move(owner), data, size);
}

Bitmap DecodeStoredPicture(std::shared_ptr<const void> owner, unsigned char* data, size_t size) {
    NormalisePlan plan;
    const std::optional<size_t> normalised = normaliseInPlace(data, size, plan);
    Bitmap picture = Bitmap::decodeShared(ByteView(std::move(owner), data, normalised.value_or(size)));
    if (plan.outcome == NormalisePlan::Outcome::AsStored && !picture.rowsComplete()) throw readError();
    return picture;
}

}  // namespace skin
