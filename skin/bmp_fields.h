#pragma once
// Where the BMP fields lie, shared by the codec, the normaliser and the verifier.
// All little-endian.
//   file header (14 bytes): "BM" | u32 file size @2 | u32 reserved @6 | u32 pixel-data offset @10
//   info header @14:        u32 header size @14 | s32 width @18 | s32 height @22 |
//                           u16 planes @26 | u16 bits per pixel @28 | u32 compression @30 |
//                           u32 image size @34 ...
//   12-byte core header:    u16 width @18 | u16 height @20 | u16 planes | u16 bits per pixel

#include <cstddef>
#include <cstdint>

namespace skin::bmp {

inline constexpr size_t kFileSizeField = 2;
inline constexpr size_t kPixelOffsetField = 10;
inline constexpr size_t kInfoSizeField = 14;
inline constexpr size_t kWidthField = 18;
inline constexpr size_t kHeightField = 22;
inline constexpr size_t kCoreHeightField = 20;
inline constexpr size_t kBitsPerPixelField = 28;
inline constexpr size_t kCompressionField = 30;
inline constexpr size_t kImageSizeField = 34;

inline constexpr uint32_t kFileHeaderSize = 14;  // BITMAPFILEHEADER
inline constexpr uint32_t kCoreHeaderSize = 12;  // OS/2 BITMAPCOREHEADER
inline constexpr uint32_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER, the one we write
inline constexpr uint32_t kMaskBytes = 12;       // red, green, blue masks, u32 each

inline constexpr uint32_t kCompressionNone = 0;
inline constexpr uint32_t kCompressionBitFields = 3;

}  // namespace skin::bmp
