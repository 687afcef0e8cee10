/*
 * Checks one stored BMP against its record and against what loading needs, appending each
 * disagreement to the caller's findings. The header checks come first and read raw fields through
 * a bounds-checked view, so truncated bytes give a missing value instead of a read past the end.
 * Only when the row check foresees no failure is the image really normalised and decoded, so a
 * failure found in the headers is not reported a second time by the decoder.
 */
#include "skin/verify_bmp.h"

#include <optional>
#include <string>

#include "skin/bitmap.h"
#include "skin/bmp_fields.h"
#include "skin/checked_math.h"
#include "skin/failure.h"
#include "skin/normalise.h"

namespace skin {

namespace {

using namespace bmp;  // field offsets and header sizes

class BmpFields {
public:
    explicit BmpFields(const std::vector<unsigned char>& bytes) : b_(bytes) {}
    std::optional<uint32_t> u32(size_t at) const {
        // The size is tested first because size() - 4 would wrap for shorter data. With 10 bytes,
        // the last offset accepted is 6.
        if (b_.size() < 4 || at > b_.size() - 4) return std::nullopt;
        return loadU32LE(b_.data() + at);
    }
    std::optional<uint16_t> u16(size_t at) const {
        if (b_.size() < 2 || at > b_.size() - 2) return std::nullopt;
        return loadU16LE(b_.data() + at);
    }

private:
    // Refers to the caller's vector, which must outlive this view and keep its bytes unchanged
    // while fields are read.
    const std::vector<unsigned char>& b_;
};

struct Dimensions {
    int64_t width, height;  // height as stored: negative for top-down rows
};

// The header's own size field selects the layout: the core header holds 16-bit dimensions, and
// other sizes are read as 32-bit ones. A field beyond the data gives no dimensions at all.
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
    // The 64-bit type lets even -2147483648 be negated. Row direction does not matter here: a
    // stored height of -16 agrees with a record height of 16.
    int64_t rows = own->height < 0 ? -own->height : own->height;
    if (own->width == recordWidth && rows == recordHeight) return;
    findings.push_back({FindingKind::DimensionMismatch, picture,
                        "record says " + text(recordWidth) + " x " + text(recordHeight) + ", the BMP holds " +
                            std::to_string(own->width) + " x " + std::to_string(rows)});
}

// A mismatch here is only noted; the later checks still run. Data too short to hold the field
// yields no finding.
void checkFileSizeField(size_t picture, const BmpFields& f, uint64_t length, std::vector<Finding>& findings) {
    auto field = f.u32(kFileSizeField);
    if (!field || *field == length) return;
    findings.push_back({FindingKind::FileSizeField, picture,
                        "BMP file-size field says " + text(*field) + ", the image holds " + text(length) +
                            " bytes"});
}

// Replays the loader's normalisation on the header fields alone: it keeps the
// first pixel-offset bytes and then needs stride x rows more, with width and
// height read as unsigned 32-bit values at fixed offsets whatever the header.
// Returns false when the loader would fail there.
bool checkRowsAsLoaded(size_t picture, const BmpFields& f, uint64_t length, std::vector<Finding>& findings) {
    auto pixelOffset = f.u32(kPixelOffsetField);
    if (!pixelOffset || *pixelOffset <= kFileHeaderSize) return true;  // passed to the decoder as stored
    auto width = f.u32(kWidthField), height = f.u32(kHeightField);
    auto bits = f.u16(kBitsPerPixelField);
    if (!width || !height || !bits) {
        findings.push_back({FindingKind::PixelDataShort, picture,
                            "the BMP headers are cut short at " + text(length) + " bytes"});
        return false;
    }
    // Rows are padded to 4 bytes: 10 pixels of 24 bits give (240 + 31) / 32 * 4 = 32. A 16-bit
    // depth times a 32-bit width cannot overflow 64 bits, but stride times height can, hence the
    // checked product.
    const uint64_t stride = (uint64_t{*bits} * *width + 31) / 32 * 4;
    const auto needed = checkedMul(stride, *height);
    const uint64_t present = length > *pixelOffset ? length - *pixelOffset : 0;
    // Must precede the row comparison: a picture of zero width needs 0 bytes, which would pass
    // against the 0 present.
    if (*pixelOffset > length) {
        findings.push_back({FindingKind::PixelDataShort, picture,
                            "pixel-data offset " + text(*pixelOffset) + " lies past the image's " + text(length) +
                                " bytes"});
        return false;
    }
    const auto compression = f.u32(kCompressionField);
    const bool compressed = compression && *compression != kCompressionNone && *compression != kCompressionBitFields;
    if (needed && *needed <= present) {
        // Rows complete: the image-size field must describe them (0 is allowed
        // for uncompressed rows); compressed data must lie within the image.
        if (auto imageSize = f.u32(kImageSizeField); imageSize && *pixelOffset >= kImageSizeField + 4) {
            // Compressed data may be smaller than what is present but not 0, while plain rows must
            // match exactly. A wrong value is reported, yet the picture still goes on to decoding.
            bool consistent = compressed ? (*imageSize != 0 && *imageSize <= present)
                                         : (*imageSize == 0 || *imageSize == *needed);
            if (!consistent)
                findings.push_back({FindingKind::ImageSizeField, picture,
                                    "BMP image-size field says " + text(*imageSize) + ", the pixel data holds " +
                                        (compressed ? text(present) : text(*needed)) + " bytes"});
        }
        return true;
    }
    const std::string need = needed ? text(*needed) : std::string("more than 2^64");
    // Tested before compression, so a compressed top-down picture is reported as top-down. A
    // height of -16 reads as 4294967280 rows, which at a stride of 32 would need 137438952960
    // bytes.
    if (static_cast<int32_t>(*height) < 0 && stride > 0) {
        findings.push_back({FindingKind::TopDownRows, picture,
                            "rows stored top-down (height " + std::to_string(static_cast<int32_t>(*height)) +
                                "): the loader reads the height as " + text(*height) + " rows and fails"});
    } else if (compressed) {
        // The full row size is demanded of compressed data too: 100 x 100 pixels of 8 bits need
        // 10000 bytes, so 3000 compressed bytes fall short however valid they are.
        findings.push_back({FindingKind::CompressedDataShort, picture,
                            "compressed data (" + text(present) + " bytes) is shorter than stride x height (" +
                                need + " bytes): the loader fails"});
    } else {
        findings.push_back({FindingKind::PixelDataShort, picture,
                            "pixel rows run short: " + need + " bytes needed after offset " + text(*pixelOffset) +
                                ", " + text(present) + " present"});
    }
    return false;
}

}  // namespace

// Takes the bytes by value because normalising and decoding use them up. The length is measured
// before that, so the findings describe the image as stored.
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
    if (!checkRowsAsLoaded(picture, fields, length, findings)) return;

    // Everything the header check cannot see (signature, planes, formats,
    // colour tables, size limits) is the decoder's to judge, as at load time.
    try {
        // The fields view must not be used from here on, since bmp is altered and then moved away.
        // The decoded bitmap is dropped; only whether it throws counts. Exceptions other than
        // SkinError, such as running out of memory, go on to the caller and do not become
        // findings.
        NormaliseStoredPicture(bmp);
        Bitmap::decode(std::move(bmp));
    } catch (const SkinError& e) {
        findings.push_back({FindingKind::NotDecodable, picture, std::string("the image does not load: ") + e.what()});
    }
}

}  // namespace skin
