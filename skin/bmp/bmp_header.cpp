// The BMP header's fields, read once and read two ways, and its one writer
// (see skin/bmp_header.h).

#include "skin/bmp_header.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "skin/bitmap.h"
#include "skin/byte_stream.h"
#include "skin/checked_math.h"

namespace skin::bmp {

namespace {

// Reads little-endian fields at fixed offsets and gives nullopt for one that does not lie wholly
// within the bytes. ReadHeaderFields can therefore ask for every field of a buffer of any length.
class FieldReader {
public:
    FieldReader(const unsigned char* bytes, size_t size) : bytes_(bytes), size_(size) {}
    std::optional<uint32_t> u32(size_t at) const {
        // The offset is compared with size_ - 4 because at + 4 could wrap; the first test keeps
        // the subtraction itself from wrapping. With 20 bytes, offset 16 is readable and 17 is
        // not.
        if (size_ < 4 || at > size_ - 4) return std::nullopt;
        return loadU32LE(bytes_ + at);
    }
    std::optional<uint16_t> u16(size_t at) const {
        if (size_ < 2 || at > size_ - 2) return std::nullopt;
        return loadU16LE(bytes_ + at);
    }

private:
    const unsigned char* bytes_;
    size_t size_;
};

bool knownInfoHeaderSize(uint32_t size) {
    switch (size) {
    case kCoreHeaderSize:
    case kInfoHeaderSize:
    case kInfoV2HeaderSize:
    case kInfoV3HeaderSize:
    case kInfoV4HeaderSize:
    case kInfoV5HeaderSize: return true;
    default: return false;
    }
}

// Both header branches of ReadForDecoder end up here, so this is where bit counts such as 0 or 3
// are refused. The final return covers a compression value that matches no case.
bool supportedFormat(uint16_t bits, Compression compression) {
    switch (compression) {
    case Compression::Rgb:
        return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case Compression::Rle8: return bits == 8;
    case Compression::Rle4: return bits == 4;
    case Compression::BitFields: return bits == 16 || bits == 32;
    }
    return false;
}

}  // namespace

// Collects fields without judging them. The 16-bit core fields overlap the 32-bit width and height
// of the longer headers, so both sets are read and infoSize decides later which one has meaning.
HeaderFields ReadHeaderFields(const unsigned char* bytes, size_t size) {
    const FieldReader r(bytes, size);
    HeaderFields f;
    f.size = size;
    // The length test comes first so that a buffer shorter than the signature is not read.
    f.signature = size >= sizeof kSignature && bytes[kSignatureField] == kSignature[0] &&
                  bytes[kSignatureField + 1] == kSignature[1];
    f.fileSize = r.u32(kFileSizeField);
    f.pixelOffset = r.u32(kPixelOffsetField);
    f.infoSize = r.u32(kInfoSizeField);
    f.width = r.u32(kWidthField);
    f.height = r.u32(kHeightField);
    f.planes = r.u16(kPlanesField);
    f.bitsPerPixel = r.u16(kBitsPerPixelField);
    f.compression = r.u32(kCompressionField);
    f.imageSize = r.u32(kImageSizeField);
    f.xPelsPerMeter = r.u32(kXPelsPerMeterField);
    f.yPelsPerMeter = r.u32(kYPelsPerMeterField);
    f.coloursUsed = r.u32(kColoursUsedField);
    f.redMask = r.u32(kRedMaskField);
    f.greenMask = r.u32(kGreenMaskField);
    f.blueMask = r.u32(kBlueMaskField);
    f.coreWidth = r.u16(kCoreWidthField);
    f.coreHeight = r.u16(kCoreHeightField);
    f.corePlanes = r.u16(kCorePlanesField);
    f.coreBitsPerPixel = r.u16(kCoreBitsPerPixelField);
    return f;
}

// Gives the size with the sign of the height split off into topDown. A negative width is passed on
// as it is, for ReadForDecoder to refuse.
std::optional<Dimensions> DecoderDimensions(const HeaderFields& f) {
    if (!f.infoSize) return std::nullopt;
    if (*f.infoSize == kCoreHeaderSize) {
        // Both unsigned: a core-header height of 32768 or more is that many
        // rows, as the decoder has always read it.
        if (!f.coreWidth || !f.coreHeight) return std::nullopt;
        return Dimensions{.width = *f.coreWidth, .rows = *f.coreHeight, .topDown = false};
    }
    if (!f.width || !f.height) return std::nullopt;
    // Widened to 64 bits before the sign is changed, because negating -2^31 overflows an int32_t.
    // A stored 0xFFFFFFFE becomes -2, which is 2 rows, top-down.
    const auto height = int64_t{static_cast<int32_t>(*f.height)};
    return Dimensions{.width = static_cast<int32_t>(*f.width),
                      .rows = static_cast<uint64_t>(height < 0 ? -height : height),
                      .topDown = height < 0};
}

std::optional<DecoderReading> ReadForDecoder(const HeaderFields& f) { return ReadForDecoder(f, nullptr); }

// Checks the fields in an order where each test makes the next reads valid: the optionals are
// dereferenced without a test once the length checks have passed. On refusal the result is nullopt
// and, if refusal is not null, the kind is stored there; on success *refusal is left alone.
std::optional<DecoderReading> ReadForDecoder(const HeaderFields& f, BmpRefusal* refusal) {
    const auto refuse = [refusal](BmpRefusal why) -> std::optional<DecoderReading> {
        if (refusal != nullptr) *refusal = why;
        return std::nullopt;
    };
    const uint64_t size = f.size;
    // The file header and the info header's size field.
    if (!f.signature) return refuse(size < 2 ? BmpRefusal::CutShort : BmpRefusal::BadHeader);
    if (!f.infoSize) return refuse(BmpRefusal::CutShort);
    const uint32_t headerSize = *f.infoSize;
    if (!knownInfoHeaderSize(headerSize)) return refuse(BmpRefusal::Unsupported);
    // The sum is made in 64 bits. A 40-byte info header ends at 14 + 40 = 54.
    const uint64_t headerEnd = kFileHeaderSize + uint64_t{headerSize};
    if (headerEnd > size) return refuse(BmpRefusal::CutShort);
    // Every field of the header lies within the bytes from here on.
    DecoderReading r;
    r.infoHeaderSize = headerSize;
    // Cannot be empty here: DecoderDimensions fails only when a field is missing, and the header
    // has just been found to be complete.
    const Dimensions dimensions = *DecoderDimensions(f);

    // Stays 0 for a core header, which has no such field; the table length then follows from the
    // bit count.
    uint32_t colourCountField = 0;
    if (headerSize == kCoreHeaderSize) {
        if (*f.corePlanes != kPlanes) return refuse(BmpRefusal::BadHeader);
        r.bitsPerPixel = *f.coreBitsPerPixel;
        r.compression = Compression::Rgb;
        r.colourEntrySize = kTripleEntrySize;
        // Refuses 16 and 32 bits, which supportedFormat would accept for plain Rgb. Other odd
        // counts up to 8 pass here and fail there.
        if (r.bitsPerPixel > 8 && r.bitsPerPixel != 24) return refuse(BmpRefusal::Unsupported);
    } else {
        if (*f.planes != kPlanes) return refuse(BmpRefusal::BadHeader);
        if (dimensions.width < 0) return refuse(BmpRefusal::BadHeader);
        r.bitsPerPixel = *f.bitsPerPixel;
        // Tested as a number before the cast, so that r.compression holds a value in the range
        // supportedFormat switches on.
        if (*f.compression > static_cast<uint32_t>(Compression::BitFields)) return refuse(BmpRefusal::Unsupported);
        r.compression = static_cast<Compression>(*f.compression);
        r.xPelsPerMeter = *f.xPelsPerMeter;
        r.yPelsPerMeter = *f.yPelsPerMeter;
        colourCountField = *f.coloursUsed;
        r.colourEntrySize = kQuadEntrySize;
    }
    // A height of -2^31 has no positive row count.
    if (dimensions.rows > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return refuse(BmpRefusal::BadHeader);
    r.width = static_cast<uint32_t>(dimensions.width);
    r.height = static_cast<uint32_t>(dimensions.rows);
    r.topDown = dimensions.topDown;

    if (!supportedFormat(r.bitsPerPixel, r.compression)) return refuse(BmpRefusal::Unsupported);
    if (r.topDown && r.isRle()) return refuse(BmpRefusal::Unsupported);

    const std::optional<uint64_t> pixelCount = checkedMul(r.width, r.height);
    // The limit applies to the picture as toRgb32 returns it, 4 bytes per pixel, whatever the
    // stored bit count. A small RLE file can therefore still be too large.
    const std::optional<uint64_t> pixelBytes = pixelCount ? checkedMul(*pixelCount, sizeof(uint32_t)) : std::nullopt;
    if (!pixelBytes || *pixelBytes > kMaxDecodedPixelBytes) return refuse(BmpRefusal::TooLarge);
    r.stride = RowStride(r.bitsPerPixel, r.width);
    const std::optional<uint64_t> imageSize = checkedMul(r.stride, r.height);
    if (!imageSize) return refuse(BmpRefusal::TooLarge);
    r.imageSize = *imageSize;

    // Channel masks: 5-5-5 and 8-8-8 unless the picture has bit fields.
    uint64_t tableStart = headerEnd;
    // Defaults that a picture with bit fields overwrites below, so this must come first.
    if (r.bitsPerPixel == 16) {
        r.redMask = 0x7C00, r.greenMask = 0x03E0, r.blueMask = 0x001F;
    } else if (r.bitsPerPixel == 32) {
        r.redMask = 0xFF0000, r.greenMask = 0xFF00, r.blueMask = 0xFF;
    }
    if (r.bitFields()) {
        // The masks sit at the same offset either way: right after a 40-byte
        // header (the colour table then follows them) or inside a longer one.
        if (headerSize == kInfoHeaderSize) tableStart = headerEnd + kMaskBytes;
        // Can fail only after a 40-byte header, where the masks take bytes 54 to 65; a longer
        // header has already been checked whole. The three mask reads below depend on it.
        if (tableStart > size) return refuse(BmpRefusal::CutShort);
        r.redMask = *f.redMask;
        r.greenMask = *f.greenMask;
        r.blueMask = *f.blueMask;
    }

    // Colour table: colours-used entries, or 2^bits when that count is 0.
    uint64_t colours = colourCountField;
    // A 4-bit picture with a count of 0 gets 16 entries; a 24-bit one gets none. A count that is
    // not 0 is kept as given, even above 2^bits, and paletteColours copes with the excess.
    if (colours == 0 && r.bitsPerPixel <= 8) colours = uint64_t{1} << r.bitsPerPixel;
    const std::optional<uint64_t> tableBytes = checkedMul(colours, r.colourEntrySize);
    const std::optional<uint64_t> tableEnd = tableBytes ? checkedAdd(tableStart, *tableBytes) : std::nullopt;
    // Once this passes, the table lies within the bytes, so the casts below lose nothing and
    // paletteColours can read entries without further checks.
    if (!tableEnd || *tableEnd > size) return refuse(BmpRefusal::CutShort);
    r.colourTableOffset = static_cast<size_t>(tableStart);
    r.colourCount = static_cast<uint32_t>(colours);

    // Where the rows begin. Trusted only when it lies between the end of the
    // colour table and the end of the bytes.
    const uint32_t pixelField = *f.pixelOffset;
    // For an 8-bit picture with 256 four-byte entries after a 40-byte header the table ends at 54
    // + 1024 = 1078. A field of 54 is replaced by 1078, while 1100 is kept if the bytes reach that
    // far. A field equal to size is accepted and leaves no pixel bytes.
    r.pixelOffset =
        static_cast<size_t>(pixelField >= *tableEnd && pixelField <= size ? uint64_t{pixelField} : *tableEnd);

    // The rewritten BMP must be able to state its own size in 32 bits.
    uint64_t encoded = size;
    // RLE data is written back byte for byte, so its encoded size is the source size. Other
    // pictures are measured as they will be rewritten, with a 40-byte header and 4-byte entries,
    // which can be longer than a core-header source. A 2 x 2 picture at 24 bits has two 8-byte
    // rows and takes 54 + 16 = 70 bytes.
    if (!r.isRle()) {
        const std::optional<uint64_t> length = FileLength(HeaderSpec{.width = r.width,
                                                                     .height = r.height,
                                                                     .bitsPerPixel = r.bitsPerPixel,
                                                                     .compression = r.compression,
                                                                     .colourCount = r.colourCount});
        if (!length) return refuse(BmpRefusal::TooLarge);
        encoded = *length;
    }
    if (encoded > std::numeric_limits<uint32_t>::max()) return refuse(BmpRefusal::TooLarge);
    // A picture without pixels reports 0, though its headers had to pass every check above.
    r.encodedSize = r.width == 0 || r.height == 0 ? 0 : encoded;
    return r;
}

// Reads three bytes and ignores a fourth, so it serves both entry sizes; the alpha byte is set to
// 0xFF in either case.
uint32_t ReadColourEntry(const unsigned char* entry) {
    return 0xFF000000u | (uint32_t{entry[kEntryRed]} << 16) | (uint32_t{entry[kEntryGreen]} << 8) | entry[kEntryBlue];
}

// Works on fields the decoder might refuse. A core header must be ruled out first: it ends before
// the compression field's offset, so the value read there would be colour table or pixel bytes.
bool RunLengthEncoded(const HeaderFields& f) {
    if (!f.infoSize || *f.infoSize == kCoreHeaderSize || !f.compression) return false;
    return *f.compression == static_cast<uint32_t>(Compression::Rle8) ||
           *f.compression == static_cast<uint32_t>(Compression::Rle4);
}

// Requires the fields to be present but checks no signature, header size or format, so a result
// does not mean that the decoder would take the picture. imageSize is empty when stride times rows
// overflows 64 bits, and the caller has to handle that.
std::optional<NormaliserReading> ReadForNormaliser(const HeaderFields& f) {
    if (!f.pixelOffset || !f.width || !f.height || !f.bitsPerPixel) return std::nullopt;
    NormaliserReading r;
    r.pixelOffset = *f.pixelOffset;
    // Width and height are taken as unsigned: a negative one (top-down rows,
    // or a corrupt width) asks for more rows than any buffer holds.
    r.stride = RowStride(*f.bitsPerPixel, *f.width);
    r.rows = *f.height;
    r.imageSize = checkedMul(r.stride, r.rows);
    return r;
}

// Patches the header in place and cannot check its length: the buffer must reach past each field
// written. Without an imageSize the stored one is left as it was.
void RewriteSizeFields(unsigned char* bmp, uint32_t fileSize, std::optional<uint32_t> imageSize) {
    if (imageSize) storeU32LE(bmp + kImageSizeField, *imageSize);
    storeU32LE(bmp + kFileSizeField, fileSize);
}

// Computed in 64 bits, since a large colourCount times 4 would wrap in 32. An 8-bit picture with
// 256 entries gives 54 + 1024 = 1078, and a bit-field one without a table 54 + 12 = 66.
uint64_t HeadersLength(const HeaderSpec& spec) {
    const uint64_t masks = spec.compression == Compression::BitFields ? kMaskBytes : 0;
    return uint64_t{kFileHeaderSize} + kInfoHeaderSize + masks + uint64_t{spec.colourCount} * kQuadEntrySize;
}

std::optional<uint64_t> ImageLength(const HeaderSpec& spec) {
    return checkedMul(RowStride(spec.bitsPerPixel, spec.width), spec.height);
}

// Shared by ReadForDecoder and WriteHeaders, so a picture the decoder accepts is measured by the
// same sum that is written into its header. Empty when the length overflows 64 bits.
std::optional<uint64_t> FileLength(const HeaderSpec& spec) {
    const std::optional<uint64_t> image = ImageLength(spec);
    return image ? checkedAdd(HeadersLength(spec), *image) : std::nullopt;
}

// out must have room for HeadersLength(spec) bytes, and spec.colours must hold colourCount entries
// of colourEntrySize bytes. The length is checked before the first byte is written, so a throw
// leaves out untouched.
void WriteHeaders(const HeaderSpec& spec, unsigned char* out) {
    const std::optional<uint64_t> total = FileLength(spec);
    if (!total || *total > std::numeric_limits<uint32_t>::max())
        throw std::invalid_argument("a BMP of " + std::to_string(spec.width) + " x " + std::to_string(spec.height) +
                                    " cannot state its length in 32 bits");
    const uint64_t headers = HeadersLength(spec);
    const bool masks = spec.compression == Compression::BitFields;
    // Clears the two fixed headers, which leaves the fields not set below at 0. The masks and the
    // table need no clearing because each of their bytes is written.
    std::fill_n(out, kFileHeaderSize + kInfoHeaderSize, static_cast<unsigned char>(0));
    out[kSignatureField] = kSignature[0];
    out[kSignatureField + 1] = kSignature[1];
    storeU32LE(out + kFileSizeField, static_cast<uint32_t>(*total));
    storeU32LE(out + kPixelOffsetField, static_cast<uint32_t>(headers));  // the reserved words stay 0
    storeU32LE(out + kInfoSizeField, kInfoHeaderSize);
    storeU32LE(out + kWidthField, spec.width);
    storeU32LE(out + kHeightField, spec.height);
    storeU16LE(out + kPlanesField, kPlanes);
    storeU16LE(out + kBitsPerPixelField, spec.bitsPerPixel);
    storeU32LE(out + kCompressionField, static_cast<uint32_t>(spec.compression));
    // What remains of the total after the headers is the length of the rows. Both values fit in 32
    // bits because the total does.
    storeU32LE(out + kImageSizeField, static_cast<uint32_t>(*total - headers));
    storeU32LE(out + kXPelsPerMeterField, spec.xPelsPerMeter);
    storeU32LE(out + kYPelsPerMeterField, spec.yPelsPerMeter);
    storeU32LE(out + kColoursUsedField, spec.colourCount);  // colours important stays 0
    unsigned char* table = out + kFileHeaderSize + kInfoHeaderSize;
    if (masks) {
        storeU32LE(out + kRedMaskField, spec.redMask);
        storeU32LE(out + kGreenMaskField, spec.greenMask);
        storeU32LE(out + kBlueMaskField, spec.blueMask);
        table += kMaskBytes;
    }
    // The table as 4-byte entries; 3-byte entries gain a fourth byte 0.
    for (size_t i = 0; i < spec.colourCount; ++i) {
        // The source advances by its own entry size, 3 or 4, while the output advances by 4.
        const unsigned char* entry = spec.colours + i * spec.colourEntrySize;
        unsigned char* quad = table + i * kQuadEntrySize;
        std::copy_n(entry, kTripleEntrySize, quad);
        // The fourth byte is copied only from a 4-byte entry. In a 3-byte table that position
        // belongs to the next entry, or lies past the end for the last one.
        quad[kTripleEntrySize] = spec.colourEntrySize == kQuadEntrySize ? entry[kTripleEntrySize] : 0;
    }
}

// The vector is exactly as long as the headers, with the colour table as its last colourCount * 4
// bytes. Bitmap::encode relies on that to split the two.
std::vector<unsigned char> WriteHeaders(const HeaderSpec& spec) {
    std::vector<unsigned char> out(static_cast<size_t>(HeadersLength(spec)));
    WriteHeaders(spec, out.data());
    return out;
}

}  // namespace skin::bmp
