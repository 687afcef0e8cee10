#pragma once
// The BMP header, read and written in one place. The fields are read once
// from the bytes (ReadHeaderFields); the core then reads them in one of two
// ways:
//   - the decoder's (ReadForDecoder): the header its size field names, a
//     12-byte core header (16-bit width and height, 3-byte colour entries) or
//     an info header of 40 bytes or more, every size checked;
//   - the normaliser's (ReadForNormaliser): width, height and bits per pixel
//     always at the 40-byte info header's places, whatever the header size,
//     width and height as unsigned 32-bit counts, as stored pictures are cut
//     to their rows before they are decoded (run-length encoded ones pass
//     whole: RunLengthEncoded).
// Every BMP the core and its tools write gets its headers from WriteHeaders.
// The fields' places are in bmp_fields.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "skin/bitmap_refusal.h"
#include "skin/bmp_fields.h"

namespace skin::bmp {

// The info header's compression field.
enum class Compression : uint32_t {
    Rgb = 0,        // plain rows
    Rle8 = 1,       // run-length encoded, 8 bits per pixel
    Rle4 = 2,       // run-length encoded, 4 bits per pixel
    BitFields = 3,  // plain rows of 16 or 32 bits, channels given by masks
};

// Every field of the file header and of both info-header layouts, each read
// at its place whatever the header size says; a field the bytes do not reach
// is absent.
struct HeaderFields {
    size_t size = 0;         // bytes the fields were read from
    bool signature = false;  // the bytes begin with "BM"
    std::optional<uint32_t> fileSize;
    std::optional<uint32_t> pixelOffset;
    std::optional<uint32_t> infoSize;
    // At the places of an info header of 40 bytes or more.
    std::optional<uint32_t> width;
    std::optional<uint32_t> height;
    std::optional<uint16_t> planes;
    std::optional<uint16_t> bitsPerPixel;
    std::optional<uint32_t> compression;
    std::optional<uint32_t> imageSize;
    std::optional<uint32_t> xPelsPerMeter;
    std::optional<uint32_t> yPelsPerMeter;
    std::optional<uint32_t> coloursUsed;
    std::optional<uint32_t> redMask;
    std::optional<uint32_t> greenMask;
    std::optional<uint32_t> blueMask;
    // At the places of a 12-byte core header.
    std::optional<uint16_t> coreWidth;
    std::optional<uint16_t> coreHeight;
    std::optional<uint16_t> corePlanes;
    std::optional<uint16_t> coreBitsPerPixel;
};

HeaderFields ReadHeaderFields(const unsigned char* bytes, size_t size);

// ---- the decoder's reading ----

// Width and height as the decoder takes them, before it judges anything
// else: from a 12-byte core header both unsigned 16-bit (never top-down),
// from any other header both signed 32-bit, a negative height meaning rows
// stored top-down.
struct Dimensions {
    int64_t width = 0;  // negative only for a corrupt info header, which the decoder refuses
    uint64_t rows = 0;  // the height's magnitude
    bool topDown = false;
};
// None when the header size or the dimension fields lie beyond the bytes.
std::optional<Dimensions> DecoderDimensions(const HeaderFields& fields);

// What the decoder makes of a BMP's headers.
struct DecoderReading {
    uint32_t infoHeaderSize = 0;  // 12, 40, 52, 56, 108 or 124
    uint32_t width = 0;
    uint32_t height = 0;   // row count, always positive
    bool topDown = false;  // the stored height was negative
    uint16_t bitsPerPixel = 0;
    Compression compression = Compression::Rgb;

    // Channel masks of 16- and 32-bit pixels (the defaults when not bit fields).
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;

    uint32_t xPelsPerMeter = 0, yPelsPerMeter = 0;  // 0 for a 12-byte header

    size_t colourTableOffset = 0;
    uint32_t colourCount = 0;                   // entries stored (and written back)
    uint32_t colourEntrySize = kQuadEntrySize;  // kTripleEntrySize after a 12-byte header

    size_t pixelOffset = 0;    // where the stored rows (or RLE data) begin
    uint64_t stride = 0;       // bytes per plain row, padded to 4
    uint64_t imageSize = 0;    // stride * height
    uint64_t encodedSize = 0;  // bytes the picture's BMP encoding takes; 0 for an empty-sized picture

    bool isRle() const { return compression == Compression::Rle8 || compression == Compression::Rle4; }
    bool bitFields() const { return compression == Compression::BitFields; }
};

// The decoder's reading of the headers of a BMP of fields.size bytes; none
// for headers it refuses ("Bitmap image is not valid"): see bitmap_decode.cpp
// for what it takes.
std::optional<DecoderReading> ReadForDecoder(const HeaderFields& fields);
// The same, telling why when it refuses (refusal may be null).
std::optional<DecoderReading> ReadForDecoder(const HeaderFields& fields, BmpRefusal* refusal);

// A colour-table entry (blue, green, red, in that order) as 0xFFRRGGBB.
uint32_t ReadColourEntry(const unsigned char* entry);

// ---- the normaliser's reading ----

// Whether the image's rows are run-length encoded (RLE8 or RLE4), read as the
// decoder reads the compression field: from any info header but the 12-byte
// core one. Such an image is never cut to stride x height: its data is as
// long as its runs make it, and it passes to the decoder whole, so that a
// save writes back exactly the bytes it came from.
bool RunLengthEncoded(const HeaderFields& fields);

struct NormaliserReading {
    uint32_t pixelOffset = 0;
    uint64_t stride = 0;                // bytes per row, padded to 32 bits
    uint64_t rows = 0;                  // the height field read as unsigned
    std::optional<uint64_t> imageSize;  // stride x rows; none when it exceeds 64 bits
};
// None when the pixel-data offset, width, height or bits per pixel lie beyond
// the bytes.
std::optional<NormaliserReading> ReadForNormaliser(const HeaderFields& fields);

// Whether headers kept up to pixelOffset hold the image-size field; with
// pixel data starting earlier, those bytes are pixels.
inline constexpr bool HeadersHoldImageSize(uint64_t pixelOffset) { return pixelOffset >= kImageSizeField + 4; }

// Rewrites the file-size field, and the image-size field when given, of the
// BMP at bmp (long enough to hold them).
void RewriteSizeFields(unsigned char* bmp, uint32_t fileSize, std::optional<uint32_t> imageSize);
// Where RewriteSizeFields writes: what a reader keeps aside to see an image
// normalised in place as it was stored.
inline constexpr std::array<size_t, 2> kRewrittenSizeFields = {kFileSizeField, kImageSizeField};

// ---- the writer ----

// What a written BMP's headers state. The rest follows: a 40-byte info
// header; the three masks after it for bit fields; the colour table as
// 4-byte entries; pixel-data offset = 14 + 40 + masks + table; image size =
// stride x height; file size = pixel-data offset + image size; colours used =
// the table's entries; reserved words and colours important 0.
struct HeaderSpec {
    uint32_t width = 0;
    uint32_t height = 0;  // positive: rows bottom-up
    uint16_t bitsPerPixel = 0;
    Compression compression = Compression::Rgb;         // Rgb or BitFields
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;  // written for bit fields only
    uint32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
    // colourCount entries of colourEntrySize bytes (4, or 3 as after a core
    // header, written with a fourth byte 0).
    const unsigned char* colours = nullptr;
    uint32_t colourCount = 0;
    uint32_t colourEntrySize = kQuadEntrySize;
};

// Bytes before the pixel data: file header, info header, masks, colour table.
uint64_t HeadersLength(const HeaderSpec& spec);
// stride x height.
std::optional<uint64_t> ImageLength(const HeaderSpec& spec);
// The whole file: headers and rows; none when it exceeds 64 bits.
std::optional<uint64_t> FileLength(const HeaderSpec& spec);

// Writes HeadersLength(spec) bytes at out. Raises std::invalid_argument when
// the file could not state its length in 32 bits: callers bound their
// pictures first.
void WriteHeaders(const HeaderSpec& spec, unsigned char* out);
std::vector<unsigned char> WriteHeaders(const HeaderSpec& spec);

}  // namespace skin::bmp
