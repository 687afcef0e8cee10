// BMP decoder: reads the headers (the decoder's reading, bmp_header.cpp),
// checks them and keeps the bytes.
//
// Accepted:
//   - info headers of 12 (OS/2 core: 16-bit width and height, 3-byte colour
//     entries), 40, 52, 56, 108 and 124 bytes;
//   - 1, 2, 4 and 8 bits with a colour table; RLE8 (8 bits) and RLE4 (4 bits);
//     16 bits (5-5-5) and 32 bits (x8-r8-g8-b8), plain or with bit-field masks
//     (after a 40-byte header, inside a longer one); 24 bits;
//   - rows bottom-up or top-down (negative height; not for RLE).
// Tolerated:
//   - file-size and image-size fields that disagree with the data (unused);
//   - a pixel-data offset that points before the end of the colour table or
//     past the end of the bytes: the rows then follow the colour table;
//   - pixel bytes missing at the end (read as zeros) and bytes after the image,
//     except in a picture file the user gives (ReadWholePictureFile);
//   - a colour table longer than the bit count can index (kept and written back);
//   - width or height 0: an empty-sized picture;
//   - broken or truncated RLE data (decoding stops there, see bitmap_rle.cpp).
// Refused with "Bitmap image is not valid" (InvalidBitmap, with the kind of
// refusal, bitmap_refusal.h):
//   - no "BM" signature, a plane count other than 1, headers cut short;
//   - other header sizes (OS/2 2.x, unknown), compressions (JPEG, PNG, Huffman,
//     RLE24, alpha bit fields), bit counts (0, 64, ...) and pairings of them;
//   - a negative width, a height of -2^31, top-down RLE;
//   - more than kMaxDecodedPixelBytes of decoded pixels;
//   - a colour table or masks reaching past the end of the bytes;
//   - a picture whose BMP encoding could not state its own size in 32 bits.
// Every size is computed in 64 bits with overflow checks before it is used.

#include <algorithm>
#include <optional>

#include "bitmap_layout.h"
#include "skin/bitmap.h"
#include "skin/bitmap_refusal.h"
#include "skin/failure.h"

namespace skin {

Bitmap Bitmap::decode(std::vector<unsigned char> bytes) {
    if (bytes.empty()) return Bitmap();
    return decodeShared(ByteView::adopt(std::move(bytes)));
}

Bitmap Bitmap::decodeShared(ByteView bytes) {
    if (bytes.empty()) return Bitmap();
    BmpRefusal refusal{};
    const std::optional<bmp::DecoderReading> reading =
        bmp::ReadForDecoder(bmp::ReadHeaderFields(bytes.data(), bytes.size()), &refusal);
    if (!reading) throw InvalidBitmap(refusal);
    return Bitmap(std::make_shared<const Layout>(Layout{*reading, std::move(bytes)}));
}

std::vector<unsigned char> ReadPictureFile(const std::string& path) {
    FileStream file(path, FileStream::Mode::Read);
    const uint64_t size = file.size();
    if (size > kMaxBmpFileLength) throw pictureTooLarge(path);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    file.read(bytes.data(), bytes.size());
    return bytes;
}

std::vector<unsigned char> ReadWholePictureFile(const std::string& path) {
    std::vector<unsigned char> bytes = ReadPictureFile(path);
    // No bytes are no picture, whatever the window once made of them: an
    // empty picture saved into a skin leaves its place on the screen blank.
    if (bytes.empty()) throw InvalidBitmap(BmpRefusal::Empty, path);
    const std::optional<bmp::DecoderReading> reading =
        bmp::ReadForDecoder(bmp::ReadHeaderFields(bytes.data(), bytes.size()));
    if (!reading) return bytes;  // not a BMP the decoder takes: its own failure comes when it is decoded
    const Bitmap::Layout layout{*reading, ByteView(nullptr, bytes.data(), bytes.size())};
    if (layout.isRle()) {
        if (!bitmap_detail::rleDataComplete(layout))
            throw cutShort(path, "its RLE data ends before the end of the bitmap");
    } else if (layout.pixelBytesAvailable() < layout.imageSize) {
        throw cutShort(path, std::to_string(layout.pixelBytesAvailable()) + " of " + std::to_string(layout.imageSize) +
                                 " bytes of pixel rows");
    }
    return bytes;
}

Bitmap Bitmap::decodeFile(const std::string& path) { return decode(ReadPictureFile(path)); }

int Bitmap::width() const { return layout_ ? static_cast<int>(layout_->width) : 0; }
int Bitmap::height() const { return layout_ ? static_cast<int>(layout_->height) : 0; }
int Bitmap::bitsPerPixel() const { return layout_ ? layout_->bitsPerPixel : 0; }
bool Bitmap::isCompressed() const { return layout_ && layout_->isRle(); }
bool Bitmap::isTopDown() const { return layout_ && layout_->topDown; }
bool Bitmap::rowsComplete() const {
    if (!layout_) return true;
    if (layout_->isRle()) return bitmap_detail::rleDataComplete(*layout_);
    return layout_->pixelBytesAvailable() >= layout_->imageSize;
}

bool Bitmap::sameBytes(const Bitmap& other) const {
    if (layout_ == other.layout_) return true;
    const ByteView mine = layout_ ? layout_->bytes : ByteView();
    const ByteView theirs = other.layout_ ? other.layout_->bytes : ByteView();
    return std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end());
}

}  // namespace skin
