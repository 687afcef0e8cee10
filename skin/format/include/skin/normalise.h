#pragma once
// Stored-picture normalisation: before a stored BMP image is decoded it is cut
// to its headers plus exactly the pixel rows its info header describes, and
// its file-size and image-size fields are rewritten to agree.
//
// A run-length encoded image (RLE8, RLE4: bmp::RunLengthEncoded) is the
// exception: its data has no row length to cut to, so cutting it to stride x
// height would fail the load of the usual picture, whose runs are shorter
// than its rows, and garble a longer one, which a save would then write back
// cut. It passes whole, decoded from all its bytes and saved as stored.
//
// The fields are always taken at the 40-byte info header's offsets, whatever
// header the image has: file size @2 (rewritten), pixel-data offset @10,
// width @18 and height @22 (both as unsigned 32-bit values), bits per pixel
// @28, image size @34 (rewritten).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "skin/bitmap.h"

namespace skin {

// What normalisation makes of one stored image, worked out from its fields
// alone; nothing is changed.
struct NormalisePlan {
    enum class Outcome {
        AsStored,       // too short for a file header, or pixel data at offset 14 or less: passed on as stored
        Whole,          // run-length encoded: passed on whole, size fields as stored
        Cut,            // cut to pixelOffset + imageSize bytes
        HeadersShort,   // the fields lie beyond the end of the image
        OffsetPastEnd,  // the pixel-data offset lies beyond the end of the image
        RowsShort,      // fewer than stride x rows bytes follow the pixel-data offset
    };
    Outcome outcome = Outcome::AsStored;
    uint32_t pixelOffset = 0;
    uint64_t stride = 0;                // bytes per row, padded to 32 bits
    uint64_t rows = 0;                  // the height field read as unsigned
    std::optional<uint64_t> imageSize;  // stride x rows; none when it exceeds 64 bits
    uint64_t present = 0;               // bytes from the pixel-data offset to the end

    bool fails() const {
        return outcome == Outcome::HeadersShort || outcome == Outcome::OffsetPastEnd || outcome == Outcome::RowsShort;
    }
    // The image is handed to the decoder exactly as stored.
    bool unchanged() const { return outcome == Outcome::AsStored || outcome == Outcome::Whole; }
};

NormalisePlan PlanNormalisation(const std::vector<unsigned char>& image);
NormalisePlan PlanNormalisation(const unsigned char* image, size_t size);

// Normalises the image in place. Returns false when it was passed on
// unchanged (as stored, or whole); raises the read error when the plan fails.
bool NormaliseStoredPicture(std::vector<unsigned char>& buffer);

// The loader's road from stored bytes to a picture: normalisation, then
// decoding. An uncompressed image passed on as stored must still hold every
// row its header describes after the point where its rows begin, as a
// normalised one does: otherwise it is refused with the read error rather than
// decoded with rows missing, which a save would write out in full. A
// run-length encoded image is decoded from all its bytes, however its runs
// end: a save writes those same bytes back.
Bitmap DecodeStoredPicture(std::vector<unsigned char> bytes);

// The same in place, for bytes held elsewhere: [data, data + size) is
// normalised where it lies (only the two size fields change; the picture
// keeps a view of the prefix it was cut to) and the picture shares owner. A
// null owner borrows: the caller keeps the bytes alive while the picture is.
Bitmap DecodeStoredPicture(std::shared_ptr<const void> owner, unsigned char* data, size_t size);

}  // namespace skin
