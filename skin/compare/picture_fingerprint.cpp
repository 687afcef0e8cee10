/*
 * Reduces a picture to a few numbers and digests, so that two pictures can be classed later
 * without either being held. FingerprintOf copies the record and format fields and runs the
 * caller's digest function over the colours, the stored bytes and the decoded pixels.
 * CompareFingerprints works from two such results alone, testing bytes, then size, then pixels,
 * then format. Both fingerprints must come from the same digest function, or their digests say
 * nothing about each other.
 */
#include "skin/picture_fingerprint.h"

#include <vector>

#include "bitmap_layout.h"
#include "skin/keep_format.h"
#include "skin/rgba_picture.h"

namespace skin {

namespace {

// Fixes the byte order so that a digest does not depend on the host: 0xAARRGGBB goes out as BB,
// GG, RR, AA.
void appendLittleEndian(std::vector<unsigned char>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

ByteView viewOf(const std::vector<unsigned char>& bytes) { return ByteView(nullptr, bytes.data(), bytes.size()); }

bool hasMasks(const PictureFingerprint& f) { return f.bits == 16 || f.bits == 32; }

// As ComparePictures' format comparison: masks only between two pictures
// that have them, the colour table wherever either picture has one.
bool formatDiffers(const PictureFingerprint& a, const PictureFingerprint& b) {
    // A picture that did not decode has no format fields to compare, so the flag alone decides.
    if (!a.decoded || !b.decoded) return a.decoded != b.decoded;
    if (a.bits != b.bits) return true;
    if (hasMasks(a) && hasMasks(b) &&
        (a.redMask != b.redMask || a.greenMask != b.greenMask || a.blueMask != b.blueMask))
        return true;
    return (a.colourCount != 0 || b.colourCount != 0) &&
           (a.colourCount != b.colourCount || a.colourDigest != b.colourDigest);
}

}  // namespace

ByteView StoredBmp(const Bitmap& picture) {
    const Bitmap::Layout* l = picture.layout();
    return l == nullptr ? ByteView() : l->bytes;
}

PictureFingerprint FingerprintOf(const PictureEntry& entry, const DigestFunction& digest) {
    PictureFingerprint f;
    f.recordLength = entry.recordLength;
    f.recordWidth = entry.width;
    f.recordHeight = entry.height;
    f.format = DescribePixelFormat(entry.picture);
    const Bitmap::Layout* layout = entry.picture.layout();
    if (layout != nullptr) {
        f.decoded = true;
        f.width = entry.picture.width();
        f.height = entry.picture.height();
        f.bits = layout->bitsPerPixel;
        f.redMask = layout->redMask;
        f.greenMask = layout->greenMask;
        f.blueMask = layout->blueMask;
        f.colourCount = layout->colourCount;
        std::vector<unsigned char> colours;
        // The stride is the layout's entry size, but four bytes go out per colour, so a table of
        // 3-byte entries and one of 4-byte entries with the same colours digest alike.
        const unsigned char* at = layout->bytes.data() + layout->colourTableOffset;
        for (uint32_t i = 0; i < layout->colourCount; ++i, at += layout->colourEntrySize)
            appendLittleEndian(colours, bmp::ReadColourEntry(at));
        f.colourDigest = digest(viewOf(colours));
        f.storedLength = layout->bytes.size();
        f.storedDigest = digest(layout->bytes);
    } else {
        f.storedDigest = digest(ByteView());
    }
    // The digest covers the pixel values without their width: 2 x 3 and 3 x 2 pictures of the same
    // values give the same one. CompareFingerprints therefore has to test the size before it
    // trusts equal pixel digests.
    const RgbaPicture rgba = ToRgba(entry.picture);
    std::vector<unsigned char> pixels;
    pixels.reserve(rgba.pixels.size() * 4);
    for (uint32_t value : rgba.pixels) appendLittleEndian(pixels, value);
    f.pixelDigest = digest(viewOf(pixels));
    return f;
}

PictureDifference CompareFingerprints(const PictureFingerprint& a, const PictureFingerprint& b) {
    if (a.recordLength == b.recordLength && a.recordWidth == b.recordWidth && a.recordHeight == b.recordHeight &&
        a.storedLength == b.storedLength && a.storedDigest == b.storedDigest)
        return PictureDifference::Identical;
    if (a.width != b.width || a.height != b.height) return PictureDifference::Size;
    if (a.pixelDigest == b.pixelDigest) return PictureDifference::SamePixels;
    return formatDiffers(a, b) ? PictureDifference::Format : PictureDifference::Pixels;
}

}  // namespace skin
