// BMP decoder: reads the headers, checks them and keeps the bytes.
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
//   - pixel bytes missing at the end (read as zeros) and bytes after the image;
//   - a colour table longer than the bit count can index (kept and written back);
//   - width or height 0: an empty-sized picture;
//   - broken or truncated RLE data (decoding stops there, see bitmap_rle.cpp).
// Refused with "Bitmap image is not valid":
//   - no "BM" signature, a plane count other than 1, headers cut short;
//   - other header sizes (OS/2 2.x, unknown), compressions (JPEG, PNG, Huffman,
//     RLE24, alpha bit fields), bit counts (0, 64, ...) and pairings of them;
//   - a negative width, a height of -2^31, top-down RLE;
//   - more than kMaxDecodedPixelBytes of decoded pixels;
//   - a colour table or masks reaching past the end of the bytes;
//   - a picture whose BMP encoding could not state its own size in 32 bits.
// Every size is computed in 64 bits with overflow checks before it is used.

#include <algorithm>
#include <limits>
#include <optional>

#include "skin/bitmap.h"
#include "bitmap_layout.h"
#include "skin/checked_math.h"
#include "skin/failure.h"

namespace skin {

namespace {

uint64_t require(std::optional<uint64_t> value) {
    if (!value) throw invalidImage();
    return *value;
}

bool knownInfoHeaderSize(uint32_t size) {
    switch (size) {
    case bmp::kCoreHeaderSize:
    case bmp::kInfoHeaderSize:
    case bmp::kInfoV2HeaderSize:
    case bmp::kInfoV3HeaderSize:
    case bmp::kInfoV4HeaderSize:
    case bmp::kInfoV5HeaderSize: return true;
    default: return false;
    }
}

bool supportedFormat(uint16_t bits, BmpCompression compression) {
    switch (compression) {
    case BmpCompression::Rgb:
        return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
               bits == 32;
    case BmpCompression::Rle8: return bits == 8;
    case BmpCompression::Rle4: return bits == 4;
    case BmpCompression::BitFields: return bits == 16 || bits == 32;
    }
    return false;
}

// Reads the file header and the info header into layout (all but the bytes).
void readHeaders(const ByteView& b, Bitmap::Layout& layout) {
    const uint64_t size = b.size();
    // BITMAPFILEHEADER (14 bytes) + the info header's size field (4 bytes).
    if (size < bmp::kInfoSizeField + sizeof(uint32_t) || b[bmp::kSignatureField] != bmp::kSignature[0] ||
        b[bmp::kSignatureField + 1] != bmp::kSignature[1]) {
        throw invalidImage();
    }
    const unsigned char* p = b.data();
    const uint32_t headerSize = loadU32LE(p + bmp::kInfoSizeField);
    if (!knownInfoHeaderSize(headerSize)) throw invalidImage();
    const uint64_t headerEnd = kFileHeaderSize + uint64_t{headerSize};
    if (headerEnd > size) throw invalidImage();
    layout.infoHeaderSize = headerSize;

    int64_t signedHeight = 0;
    uint32_t colourCountField = 0;
    if (headerSize == kCoreHeaderSize) {
        // BITMAPCOREHEADER: size u32, width u16, height u16, planes u16, bits u16.
        if (loadU16LE(p + bmp::kCorePlanesField) != bmp::kPlanes) throw invalidImage();
        layout.width = loadU16LE(p + bmp::kCoreWidthField);
        signedHeight = loadU16LE(p + bmp::kCoreHeightField);
        layout.bitsPerPixel = loadU16LE(p + bmp::kCoreBitsPerPixelField);
        layout.compression = BmpCompression::Rgb;
        layout.colourEntrySize = bmp::kTripleEntrySize;
        if (layout.bitsPerPixel > 8 && layout.bitsPerPixel != 24) throw invalidImage();
    } else {
        // BITMAPINFOHEADER (40 bytes): size, width i32, height i32, planes u16,
        // bits u16, compression, image size, x/y pixels per metre, colours
        // used, colours important; longer headers add masks and colour space.
        if (loadU16LE(p + bmp::kPlanesField) != bmp::kPlanes) throw invalidImage();
        const auto width = static_cast<int32_t>(loadU32LE(p + bmp::kWidthField));
        if (width < 0) throw invalidImage();
        layout.width = static_cast<uint32_t>(width);
        signedHeight = static_cast<int32_t>(loadU32LE(p + bmp::kHeightField));
        layout.bitsPerPixel = loadU16LE(p + bmp::kBitsPerPixelField);
        const uint32_t compression = loadU32LE(p + bmp::kCompressionField);
        if (compression > static_cast<uint32_t>(BmpCompression::BitFields)) throw invalidImage();
        layout.compression = static_cast<BmpCompression>(compression);
        layout.xPelsPerMeter = loadU32LE(p + bmp::kXPelsPerMeterField);
        layout.yPelsPerMeter = loadU32LE(p + bmp::kYPelsPerMeterField);
        colourCountField = loadU32LE(p + bmp::kColoursUsedField);
        layout.colourEntrySize = bmp::kQuadEntrySize;
    }
    if (signedHeight == std::numeric_limits<int32_t>::min()) throw invalidImage();
    layout.topDown = signedHeight < 0;
    layout.height = static_cast<uint32_t>(signedHeight < 0 ? -signedHeight : signedHeight);

    if (!supportedFormat(layout.bitsPerPixel, layout.compression)) throw invalidImage();
    if (layout.topDown && layout.isRle()) throw invalidImage();

    const uint64_t pixelCount = require(checkedMul(layout.width, layout.height));
    if (require(checkedMul(pixelCount, sizeof(uint32_t))) > kMaxDecodedPixelBytes) throw invalidImage();
    layout.stride = bmp::RowStride(layout.bitsPerPixel, layout.width);
    layout.imageSize = require(checkedMul(layout.stride, layout.height));

    // Channel masks: 5-5-5 and 8-8-8 unless the picture has bit fields.
    uint64_t tableStart = headerEnd;
    if (layout.bitsPerPixel == 16) {
        layout.redMask = 0x7C00, layout.greenMask = 0x03E0, layout.blueMask = 0x001F;
    } else if (layout.bitsPerPixel == 32) {
        layout.redMask = 0xFF0000, layout.greenMask = 0xFF00, layout.blueMask = 0xFF;
    }
    if (layout.bitFields()) {
        // The masks sit at the same offset either way: right after a 40-byte
        // header (the colour table then follows them) or inside a longer one.
        if (headerSize == kInfoHeaderSize) tableStart = headerEnd + kMaskBytes;
        if (tableStart > size) throw invalidImage();
        layout.redMask = loadU32LE(p + bmp::kRedMaskField);
        layout.greenMask = loadU32LE(p + bmp::kGreenMaskField);
        layout.blueMask = loadU32LE(p + bmp::kBlueMaskField);
    }

    // Colour table: colours-used entries, or 2^bits when that count is 0.
    uint64_t colours = colourCountField;
    if (colours == 0 && layout.bitsPerPixel <= 8) colours = uint64_t{1} << layout.bitsPerPixel;
    const uint64_t tableBytes = require(checkedMul(colours, layout.colourEntrySize));
    const uint64_t tableEnd = require(checkedAdd(tableStart, tableBytes));
    if (tableEnd > size) throw invalidImage();
    layout.colourTableOffset = static_cast<size_t>(tableStart);
    layout.colourCount = static_cast<uint32_t>(colours);

    // Where the rows begin. Trusted only when it lies between the end of the
    // colour table and the end of the bytes.
    const uint32_t pixelField = loadU32LE(p + bmp::kPixelOffsetField);
    layout.pixelOffset = static_cast<size_t>(
        pixelField >= tableEnd && pixelField <= size ? uint64_t{pixelField} : tableEnd);

    // The rewritten BMP must be able to state its own size in 32 bits.
    uint64_t encoded = size;
    if (!layout.isRle()) {
        const uint64_t masks = layout.bitFields() ? kMaskBytes : 0;
        const uint64_t table = require(checkedMul(colours, bmp::kQuadEntrySize));
        encoded = require(checkedAdd(require(checkedAdd(kFileHeaderSize + kInfoHeaderSize, masks)),
                                     require(checkedAdd(table, layout.imageSize))));
    }
    if (encoded > std::numeric_limits<uint32_t>::max()) throw invalidImage();
    layout.encodedSize = layout.width == 0 || layout.height == 0 ? 0 : encoded;
}

}  // namespace

Bitmap Bitmap::decode(std::vector<unsigned char> bytes) {
    if (bytes.empty()) return Bitmap();
    return decodeShared(ByteView::adopt(std::move(bytes)));
}

Bitmap Bitmap::decodeShared(ByteView bytes) {
    if (bytes.empty()) return Bitmap();
    auto layout = std::make_shared<Layout>();
    readHeaders(bytes, *layout);
    layout->bytes = std::move(bytes);
    return Bitmap(std::move(layout));
}

std::vector<unsigned char> ReadPictureFile(const std::string& path) {
    FileStream file(path, FileStream::Mode::Read);
    const uint64_t size = file.size();
    if (size > kMaxBmpFileLength) throw pictureTooLarge(path);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    file.read(bytes.data(), bytes.size());
    return bytes;
}

Bitmap Bitmap::decodeFile(const std::string& path) { return decode(ReadPictureFile(path)); }

int Bitmap::width() const { return layout_ ? static_cast<int>(layout_->width) : 0; }
int Bitmap::height() const { return layout_ ? static_cast<int>(layout_->height) : 0; }
int Bitmap::bitsPerPixel() const { return layout_ ? layout_->bitsPerPixel : 0; }
bool Bitmap::isCompressed() const { return layout_ && layout_->isRle(); }
bool Bitmap::isTopDown() const { return layout_ && layout_->topDown; }
bool Bitmap::rowsComplete() const { return !layout_ || layout_->pixelBytesAvailable() >= layout_->imageSize; }

}  // namespace skin
