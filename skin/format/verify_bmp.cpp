#include "verify_bmp.h"

#include <optional>
#include <string>

#include "skin/bitmap.h"
#include "skin/bmp_header.h"
#include "skin/failure.h"
#include "skin/normalise.h"

namespace skin {

namespace {

std::string text(uint64_t v) { return std::to_string(v); }

// The BMP's own dimensions are the decoder's reading of them, whatever the
// header: what the load will make of the picture.
void checkDimensions(size_t picture, uint16_t recordWidth, uint16_t recordHeight, const bmp::HeaderFields& f,
                     std::vector<Finding>& findings) {
    const std::optional<bmp::Dimensions> own = bmp::DecoderDimensions(f);
    if (!own) return;  // headers cut short: reported by the loader's checks
    if (own->width == recordWidth && own->rows == recordHeight) return;
    findings.push_back({FindingKind::DimensionMismatch, picture,
                        "record says " + text(recordWidth) + " x " + text(recordHeight) + ", the BMP holds " +
                            std::to_string(own->width) + " x " + text(own->rows)});
}

void checkFileSizeField(size_t picture, const bmp::HeaderFields& f, uint64_t length, std::vector<Finding>& findings) {
    if (!f.fileSize || *f.fileSize == length) return;
    findings.push_back(
        {FindingKind::FileSizeField, picture,
         "BMP file-size field says " + text(*f.fileSize) + ", the image holds " + text(length) + " bytes"});
}

// Reports what the loader's normalisation makes of the image. Returns false
// when the loader would fail there.
bool checkRowsAsLoaded(size_t picture, const bmp::HeaderFields& f, const NormalisePlan& plan, uint64_t length,
                       std::vector<Finding>& findings) {
    using Outcome = NormalisePlan::Outcome;
    const std::optional<uint32_t> imageSize =
        bmp::HeadersHoldImageSize(plan.pixelOffset) ? f.imageSize : std::optional<uint32_t>();
    switch (plan.outcome) {
    case Outcome::AsStored: return true;  // checked once decoded, below
    case Outcome::HeadersShort:
        findings.push_back(
            {FindingKind::PixelDataShort, picture, "the BMP headers are cut short at " + text(length) + " bytes"});
        return false;
    case Outcome::OffsetPastEnd:
        findings.push_back(
            {FindingKind::PixelDataShort, picture,
             "pixel-data offset " + text(plan.pixelOffset) + " lies past the image's " + text(length) + " bytes"});
        return false;
    case Outcome::Whole:
        // Compressed data passes whole: its image-size field must say how
        // much of it there is, within the image.
        if (imageSize && (*imageSize == 0 || *imageSize > plan.present))
            findings.push_back({FindingKind::ImageSizeField, picture,
                                "BMP image-size field says " + text(*imageSize) + ", the pixel data holds " +
                                    text(plan.present) + " bytes"});
        return true;
    case Outcome::Cut:
        // Rows complete: the image-size field must describe them (0 is allowed).
        if (imageSize && *imageSize != 0 && *imageSize != *plan.imageSize)
            findings.push_back({FindingKind::ImageSizeField, picture,
                                "BMP image-size field says " + text(*imageSize) + ", the pixel data holds " +
                                    text(*plan.imageSize) + " bytes"});
        return true;
    case Outcome::RowsShort: break;
    }
    const std::string need = plan.imageSize ? text(*plan.imageSize) : std::string("more than 2^64");
    if (static_cast<int32_t>(plan.rows) < 0 && plan.stride > 0) {
        findings.push_back({FindingKind::TopDownRows, picture,
                            "rows stored top-down (height " + std::to_string(static_cast<int32_t>(plan.rows)) +
                                "): the loader reads the height as " + text(plan.rows) + " rows and fails"});
    } else {
        findings.push_back({FindingKind::PixelDataShort, picture,
                            "pixel rows run short: " + need + " bytes needed after offset " + text(plan.pixelOffset) +
                                ", " + text(plan.present) + " present"});
    }
    return false;
}

}  // namespace

void VerifyStoredPicture(size_t picture, uint16_t recordWidth, uint16_t recordHeight, std::vector<unsigned char> bmp,
                         std::vector<Finding>& findings) {
    const uint64_t length = bmp.size();
    if (length == 0) {  // loads as the empty picture
        if (recordWidth != 0 || recordHeight != 0)
            findings.push_back(
                {FindingKind::DimensionMismatch, picture,
                 "record says " + text(recordWidth) + " x " + text(recordHeight) + ", the BMP is empty"});
        return;
    }
    const bmp::HeaderFields fields = bmp::ReadHeaderFields(bmp.data(), bmp.size());
    checkDimensions(picture, recordWidth, recordHeight, fields, findings);
    checkFileSizeField(picture, fields, length, findings);
    const NormalisePlan plan = PlanNormalisation(bmp);
    if (!checkRowsAsLoaded(picture, fields, plan, length, findings)) return;

    // Everything the header check cannot see (signature, planes, formats,
    // colour tables, size limits) is the decoder's to judge, as at load time.
    try {
        const Bitmap loaded = DecodeStoredPicture(std::move(bmp));
        // Loads and saves as stored, but shows the first colour where its
        // runs stop short.
        if (loaded.isCompressed() && !loaded.rowsComplete())
            findings.push_back({FindingKind::CompressedDataShort, picture,
                                "compressed data (" + text(plan.present) +
                                    " bytes) ends before the end of the bitmap: the rows it does not reach show the "
                                    "first colour"});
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
