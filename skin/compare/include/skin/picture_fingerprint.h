#pragma once
// What the comparison of two pictures needs to know of one of them, without
// holding its pixels: its record's fields, its size and pixel format, and
// digests of its stored bytes and of its pixels. A mod pack keeps BASE's
// pictures this way, and a skin's picture is judged against it as
// ComparePictures judges two pictures. The digest is the caller's (the core
// brings no cryptography): any function whose equal results stand for equal
// bytes.

#include <cstdint>
#include <functional>
#include <string>

#include "skin/byte_view.h"
#include "skin/picture_table.h"
#include "skin/skin_diff.h"

namespace skin {

struct PictureFingerprint {
    // The record's fields, as the skin's directory and record hold them.
    uint32_t recordLength = 0;
    uint16_t recordWidth = 0;
    uint16_t recordHeight = 0;
    // The picture as decoded; all 0 for a picture that never decoded.
    bool decoded = false;
    int width = 0;
    int height = 0;
    int bits = 0;
    uint32_t redMask = 0;  // 16 and 32 bits: the colour masks
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    uint32_t colourCount = 0;   // the colour table's entries
    std::string colourDigest;   // of the table's colours, 4 bytes each (0xAARRGGBB, little-endian)
    std::string format;         // DescribePixelFormat's words, for people
    uint64_t storedLength = 0;  // the stored BMP's length
    std::string storedDigest;   // of the stored BMP's bytes
    std::string pixelDigest;    // of the pixels, ToRgba's 0xAARRGGBB values, 4 bytes each, little-endian, top row first

    bool operator==(const PictureFingerprint&) const = default;
};

// The picture's stored BMP bytes as the load kept them; none for a picture
// that never decoded. The view shares the picture's buffer.
ByteView StoredBmp(const Bitmap& picture);

using DigestFunction = std::function<std::string(ByteView bytes)>;

PictureFingerprint FingerprintOf(const PictureEntry& entry, const DigestFunction& digest);

// How b differs from a, as ComparePictures says for the pictures they were
// taken from: the same bytes (record fields and stored BMP), then the size,
// then the pixels and the format.
PictureDifference CompareFingerprints(const PictureFingerprint& a, const PictureFingerprint& b);

}  // namespace skin
