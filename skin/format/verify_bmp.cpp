#include "verify_bmp.h"

#include <optional>
#include <string>

#include "skin/bitmap.h"
#include "skin/bmp_fields.h"
#include "skin/failure.h"
#include "skin/normalise.h"

namespace skin {

namespace {

using namespace bmp;  // field offsets and header sizes

class BmpFields {
public:
    explicit BmpFields(const std::vector<unsigned char>& bytes) : b_(bytes) {}
    std::optional<uint32_t> u32(size_t at) const {
        if (b_.size() < 4 || at > b_.size() - 4) return std::nullopt;
        return loadU32LE(b_.data() + at);
    }
    std::optional<uint16_t> u16(size_t at) const {
        if (b_.size() < 2 || at > b_.size() - 2) return std::nullopt;
        return loadU16LE(b_.data() + at);
    }

private:
    const std::vector<unsigned char>& b_;
};

struct Dimensions {
    int64_t width, height;  // height as stored: negative for top-down rows
};

std::optional<Dimensions> ownDimensions(const BmpFields& f) {
    auto infoSize = f.u32(kInfoSizeField);
    if (!infoSize) return std::nullopt;
    if (*infoSize == kCoreHeaderSize) {
        auto w = f.u16(kWidthField), h = f.u16(kCoreHeightField);
        if (!w || !h) return std::nullopt;
        return Dimensions{*w, static_cast<int16_t>(*h)};
    }
    auto w = f.u32(kWidthField), h = f.u32(kHeightField);
    if (!w || !h) return std::nullopt;
    return Dimensions{static_cast<int32_t>(*w), static_cast<int32_t>(*h)};
}

std::string text(uint64_t v) { return std::to_string(v); }

void checkDimensions(size_t picture, uint16_t recordWidth, uint16_t recordHeight, const BmpFields& f,
                     std::vector<Finding>& findings) {
    auto own = ownDimensions(f);
    if (!own) return;  // headers cut short: reported by the loader's checks
    int64_t rows = own->height < 0 ? -own->height : own->height;
    if (own->width == recordWidth && rows == recordHeight) return;
    findings.push_back({FindingKind::DimensionMismatch, picture,
                        "record says " + text(recordWidth) + " x " + text(recordHeight) + ", the BMP holds " +
                            std::to_string(own->width) + " x " + std::to_string(rows)});
}

void checkFileSizeField(size_t picture, const BmpFields& f, uint64_t length, std::vector<Finding>& findings) {
    auto field = f.u32(kFileSizeField);
    if (!field || *field == length) return;
    findings.push_back({FindingKind::FileSizeField, picture,
                        "BMP file-size field says " + text(*field) + ", the image holds " + text(length) +
                            " bytes"});
}

// Reports what the loader's normalisation makes of the image. Returns false
// when the loader would fail there.
bool checkRowsAsLoaded(size_t picture, const BmpFields& f, const NormalisePlan& plan, uint64_t length,
                       std::vector<Finding>& findings) {
    using Outcome = NormalisePlan::Outcome;
    const auto compression = f.u32(kCompressionField);
    const bool compressed = compression && *compression != kCompressionNone && *compression != kCompressionBitFields;
    switch (plan.outcome) {
    case Outcome::AsStored:
        return true;  // checked once decoded, below
    case Outcome::HeadersShort:
        findings.push_back({FindingKind::PixelDataShort, picture,
                            "the BMP headers are cut short at " + text(length) + " bytes"});
        return false;
    case Outcome::OffsetPastEnd:
        findings.push_back({FindingKind::PixelDataShort, picture,
                            "pixel-data offset " + text(plan.pixelOffset) + " lies past the image's " + text(length) +
                                " bytes"});
        return false;
    case Outcome::Cut:
        // Rows complete: the image-size field must describe them (0 is allowed
        // for uncompressed rows); compressed data must lie within the image.
        if (auto imageSize = f.u32(kImageSizeField); imageSize && plan.pixelOffset >= kImageSizeField + 4) {
            const bool consistent = compressed ? (*imageSize != 0 && *imageSize <= plan.present)
                                               : (*imageSize == 0 || *imageSize == *plan.imageSize);
            if (!consistent)
                findings.push_back({FindingKind::ImageSizeField, picture,
                                    "BMP image-size field says " + text(*imageSize) + ", the pixel data holds " +
                                        (compressed ? text(plan.present) : text(*plan.imageSize)) + " bytes"});
        }
        return true;
    case Outcome::RowsShort:
        break;
    }
    const std::string need = plan.imageSize ? text(*plan.imageSize) : std::string("more than 2^64");
    if (static_cast<int32_t>(plan.rows) < 0 && plan.stride > 0) {
        findings.push_back({FindingKind::TopDownRows, picture,
                            "rows stored top-down (height " + std::to_string(static_cast<int32_t>(plan.rows)) +
                                "): the loader reads the height as " + text(plan.rows) + " rows and fails"});
    } else if (compressed) {
        findings.push_back({FindingKind::CompressedDataShort, picture,
                            "compressed data (" + text(plan.present) + " bytes) is shorter than stride x height (" +
                                need + " bytes): the loader fails"});
    } else {
        findings.push_back({FindingKind::PixelDataShort, picture,
                            "pixel rows run short: " + need + " bytes needed after offset " +
                                text(plan.pixelOffset) + ", " + text(plan.present) + " present"});
    }
    return false;
}

}  // namespace

void VerifyStoredPicture(size_t picture, uint16_t recordWidth, uint16_t recordHeight,
                         std::vector<unsigned char> bmp, std::vector<Finding>& findings) {
    const uint64_t length = bmp.size();
    if (length == 0) {  // loads as the empty picture
        if (recordWidth != 0 || recordHeight != 0)
            findings.push_back({FindingKind::DimensionMismatch, picture,
                                "record says " + text(recordWidth) + " x " + text(recordHeight) +
                                    ", the BMP is empty"});
        return;
    }
    const BmpFields fields(bmp);
    checkDimensions(picture, recordWidth, recordHeight, fields, findings);
    checkFileSizeField(picture, fields, length, findings);
    const NormalisePlan plan = PlanNormalisation(bmp);
    if (!checkRowsAsLoaded(picture, fields, plan, length, findings)) return;

    // Everything the header check cannot see (signature, planes, formats,
    // colour tables, size limits) is the decoder's to judge, as at load time.
    try {
        DecodeStoredPicture(std::move(bmp));
    } catch (const SkinError& e) {
        if (e.kind() == FailureKind::Read && plan.outcome == NormalisePlan::Outcome::AsStored) {
            findings.push_back({FindingKind::PixelDataShort, picture,
                                "pixel rows run short of stride x height, and the pixel-data offset (" +
                                    text(plan.pixelOffset) + ") leaves them unchecked: the loader fails"});
            return;
        }
        findings.push_back({FindingKind::NotDecodable, picture, std::string("the image does not load: ") + e.what()});
    }
}

}  // namespace skin
