#pragma once
// Where the BMP fields lie, shared by the codec, the normaliser, the verifier
// and the tools. Offsets count from the first byte of the file. All
// little-endian.
//   file header (14 bytes): "BM" | u32 file size @2 | u32 reserved @6 | u32 pixel-data offset @10
//   info header @14:        u32 header size @14 | s32 width @18 | s32 height @22 |
//                           u16 planes @26 | u16 bits per pixel @28 | u32 compression @30 |
//                           u32 image size @34 | s32 x pixels per metre @38 |
//                           s32 y pixels per metre @42 | u32 colours used @46 |
//                           u32 colours important @50
//   bit-field masks @54:    u32 red @54 | u32 green @58 | u32 blue @62 (after a 40-byte
//                           header they follow it; a longer header holds them at the same place)
//   12-byte core header:    u32 header size @14 | u16 width @18 | u16 height @20 |
//                           u16 planes @22 | u16 bits per pixel @24

#include <cstddef>
#include <cstdint>

namespace skin::bmp {

// ---- file header ----
inline constexpr size_t kSignatureField = 0;
inline constexpr unsigned char kSignature[2] = {'B', 'M'};
inline constexpr size_t kFileSizeField = 2;
inline constexpr size_t kReservedField = 6;  // two u16 words, written as 0
inline constexpr size_t kPixelOffsetField = 10;

// ---- info header (40 bytes and longer) ----
inline constexpr size_t kInfoSizeField = 14;
inline constexpr size_t kWidthField = 18;
inline constexpr size_t kHeightField = 22;
inline constexpr size_t kPlanesField = 26;
inline constexpr size_t kBitsPerPixelField = 28;
inline constexpr size_t kCompressionField = 30;
inline constexpr size_t kImageSizeField = 34;
inline constexpr size_t kXPelsPerMeterField = 38;
inline constexpr size_t kYPelsPerMeterField = 42;
inline constexpr size_t kColoursUsedField = 46;
inline constexpr size_t kColoursImportantField = 50;

// ---- bit-field masks ----
inline constexpr size_t kMasksOffset = 54;
inline constexpr size_t kRedMaskField = 54;
inline constexpr size_t kGreenMaskField = 58;
inline constexpr size_t kBlueMaskField = 62;

// ---- 12-byte core header ----
inline constexpr size_t kCoreWidthField = 18;
inline constexpr size_t kCoreHeightField = 20;
inline constexpr size_t kCorePlanesField = 22;
inline constexpr size_t kCoreBitsPerPixelField = 24;

// ---- sizes ----
inline constexpr uint32_t kFileHeaderSize = 14;     // BITMAPFILEHEADER
inline constexpr uint32_t kCoreHeaderSize = 12;     // OS/2 BITMAPCOREHEADER
inline constexpr uint32_t kInfoHeaderSize = 40;     // BITMAPINFOHEADER, the one we write
inline constexpr uint32_t kInfoV2HeaderSize = 52;   // + red, green and blue masks
inline constexpr uint32_t kInfoV3HeaderSize = 56;   // + alpha mask
inline constexpr uint32_t kInfoV4HeaderSize = 108;  // + colour space
inline constexpr uint32_t kInfoV5HeaderSize = 124;  // + rendering intent and profile
inline constexpr uint32_t kMaskBytes = 12;          // red, green, blue masks, u32 each

// ---- colour table entries (RGBQUAD, or RGBTRIPLE after a core header) ----
inline constexpr size_t kEntryBlue = 0;
inline constexpr size_t kEntryGreen = 1;
inline constexpr size_t kEntryRed = 2;
inline constexpr uint32_t kQuadEntrySize = 4;
inline constexpr uint32_t kTripleEntrySize = 3;

// ---- field values ----
inline constexpr uint16_t kPlanes = 1;  // the only plane count a BMP may have
inline constexpr uint32_t kCompressionNone = 0;
inline constexpr uint32_t kCompressionBitFields = 3;

static_assert(kMasksOffset == kFileHeaderSize + kInfoHeaderSize);
static_assert(kRedMaskField == kMasksOffset && kBlueMaskField + 4 == kMasksOffset + kMaskBytes);
static_assert(kColoursImportantField + 4 == kFileHeaderSize + kInfoHeaderSize);

// Bytes per row of pixels: width x bits per pixel, padded to whole 32-bit
// words. With a 16-bit bit count and a 32-bit width it cannot overflow.
inline constexpr uint64_t RowStride(uint16_t bitsPerPixel, uint32_t width) {
    return (uint64_t{bitsPerPixel} * width + 31) / 32 * 4;
}

}  // namespace skin::bmp
