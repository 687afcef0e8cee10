// Pictures as RGBA: the decoded picture with the alpha its fourth bytes
// carry, and an RGBA picture written as a BMP file of its own.

#include "skin/rgba_picture.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "bitmap_layout.h"
#include "pixel_rows.h"
#include "skin/checked_math.h"
#include "skin/failure.h"

namespace skin {

namespace pixel_rows {

std::vector<unsigned char> BottomUp(const Bitmap::Layout& l) {
    // imageSize was checked against kMaxDecodedPixelBytes-sized limits at decode.
    std::vector<unsigned char> rows(static_cast<size_t>(l.imageSize), 0);
    const size_t stride = static_cast<size_t>(l.stride);
    const size_t available = l.pixelBytesAvailable();
    const unsigned char* data = l.bytes.data() + l.pixelOffset;
    for (size_t r = 0; r < l.height; ++r) {
        // Row r counts from the bottom. In a top-down picture of height 3, r = 0 therefore reads
        // stored row 2.
        const size_t stored = l.topDown ? l.height - 1 - r : r;
        const size_t start = stored * stride;
        // Must precede the subtraction below, which would wrap round for a row that starts past
        // the data. With stride 8 and 20 bytes available, rows 0 and 1 are copied whole, row 2
        // gets 4 bytes and row 3 stays zero.
        if (start >= available) continue;
        std::memcpy(rows.data() + r * stride, data + start, std::min(stride, available - start));
    }
    return rows;
}

uint32_t SpareBits(const Bitmap::Layout& l) {
    // A 16-bit pixel has no upper half, so those bits must not count as spare. Masks of 5-5-5
    // leave 0x8000, and 5-6-5 leaves 0.
    const uint32_t all = l.bitsPerPixel == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    return all & ~(l.redMask | l.greenMask | l.blueMask);
}

uint32_t AlphaBits(const Bitmap::Layout& l) {
    constexpr uint32_t kTopByte = 0xFF000000u;
    if (l.bitsPerPixel != 32 || l.isRle()) return 0;
    // The whole top byte must be spare: a colour mask that takes even one of its bits means no
    // alpha.
    return (SpareBits(l) & kTopByte) == kTopByte ? kTopByte : 0;
}

}  // namespace pixel_rows

// Guards code that indexes pixels as y * width + x. A product that checkedMul cannot give is
// refused like a wrong count.
void RequireConsistent(const RgbaPicture& picture) {
    const std::optional<uint64_t> count = checkedMul(picture.width, picture.height);
    if (!count || *count != picture.pixels.size())
        throw std::invalid_argument("RGBA picture of " + std::to_string(picture.pixels.size()) + " pixels is not " +
                                    std::to_string(picture.width) + " x " + std::to_string(picture.height));
}

// Holds the layout by reference, so the Bitmap must outlive the RgbaRows made from it. Either
// stored or whole is filled, and rowAt tells the two cases apart by whether stored is set.
struct RgbaRows::Rows {
    explicit Rows(const Bitmap::Layout& l) : layout(l) {}
    const Bitmap::Layout& layout;
    std::optional<bitmap_detail::RowConverter> stored;  // not for RLE
    std::vector<uint32_t> whole;                        // an RLE picture, expanded
    std::vector<uint32_t> line;
    uint32_t alphaBits = 0;  // those of a picture whose alpha counts
};

RgbaRows::RgbaRows(const Bitmap& picture) {
    // Leaves rows_ null for an empty picture, which hasAlpha and row check for.
    if (picture.empty()) return;
    const Bitmap::Layout& l = *picture.layout();
    width_ = l.width;
    height_ = l.height;
    rows_ = std::make_unique<Rows>(l);
    if (l.isRle()) {
        // RLE rows vary in length and cannot be reached directly by number, so the picture is
        // expanded once here.
        rows_->whole = picture.toRgb32();
        return;
    }
    rows_->stored.emplace(l);
    rows_->line.resize(width_);
    const uint32_t alphaBits = pixel_rows::AlphaBits(l);
    if (alphaBits == 0 || width_ == 0) return;
    // Alpha only when the fourth bytes say something: neither all clear nor
    // all opaque. The alpha bits are a pixel's top byte, its fourth in the
    // row: the bits set in some pixel's, and those set in every pixel's.
    unsigned some = 0, every = 0xFF;
    // Stops after the first row that settles both questions. Fourth bytes 00 and FF give some = FF
    // and every = 00, so alpha counts; FF throughout leaves every at FF, and it does not.
    for (size_t r = 0; r < height_ && !(some != 0 && every != 0xFF); ++r) {
        const unsigned char* alpha = rows_->stored->storedRow(r) + 3;
        for (uint32_t x = 0; x < width_; ++x) {
            some |= alpha[4 * size_t{x}];
            every &= alpha[4 * size_t{x}];
        }
    }
    // Some bit set: a pixel not clear; a bit missing from every pixel: one not opaque.
    if (some != 0 && every != 0xFF) rows_->alphaBits = alphaBits;
}

// Defined here because unique_ptr needs the complete Rows type to delete it.
RgbaRows::~RgbaRows() = default;

bool RgbaRows::hasAlpha() const { return rows_ && rows_->alphaBits != 0; }

// Returns out once filled, or for an RLE picture a pointer into the expanded pixels, with out left
// untouched. Callers must use the returned pointer.
const uint32_t* RgbaRows::rowAt(uint32_t y, uint32_t* out) {
    if (y >= height_) throw std::out_of_range("RgbaRows: row " + std::to_string(y) + " of " + std::to_string(height_));
    if (!rows_->stored) return rows_->whole.data() + size_t{y} * width_;
    const Bitmap::Layout& l = rows_->layout;
    // y counts from the top of the picture, while r counts rows in stored order.
    const size_t r = l.topDown ? y : height_ - 1 - y;
    rows_->stored->convert(r, out);  // opaque: 0xFF in every alpha
    if (rows_->alphaBits == 0) return out;
    const unsigned char* row = rows_->stored->storedRow(r);
    for (uint32_t x = 0; x < width_; ++x)
        out[x] = (out[x] & 0x00FFFFFFu) | (pixel_rows::LoadPixel(row, x, 32) & rows_->alphaBits);
    return out;
}

void RgbaRows::read(uint32_t y, uint32_t* out) {
    const uint32_t* pixels = rowAt(y, out);
    // Only an RLE row still has to be copied; other rows were converted straight into out.
    if (pixels != out) std::copy_n(pixels, width_, out);
}

// The pointer for a picture that is not RLE refers to the shared line buffer, so the next call
// overwrites it. For RLE that buffer is empty and unused.
const uint32_t* RgbaRows::row(uint32_t y) { return rowAt(y, rows_ ? rows_->line.data() : nullptr); }

RgbaPicture ToRgba(const Bitmap& picture) {
    RgbaPicture out;
    if (picture.empty()) return out;
    out.width = static_cast<uint32_t>(picture.width());
    out.height = static_cast<uint32_t>(picture.height());
    if (picture.isCompressed()) {
        out.pixels = picture.toRgb32();  // RLE carries no alpha
        return out;
    }
    RgbaRows rows(picture);
    out.hasAlpha = rows.hasAlpha();
    out.pixels.resize(size_t{out.width} * out.height);
    // Reads each row straight into its place in the result, without passing through the line
    // buffer.
    for (uint32_t y = 0; y < out.height; ++y) rows.read(y, out.pixels.data() + size_t{y} * out.width);
    return out;
}

// An empty picture gives an empty vector, not an exception. Otherwise alpha decides the format: 32
// bits with it, 24 without.
std::vector<unsigned char> EncodeRgbaAsBmp(const RgbaPicture& picture) {
    if (picture.width == 0 || picture.height == 0) return {};
    RequireConsistent(picture);
    const uint16_t bits = picture.hasAlpha ? 32 : 24;
    const bmp::HeaderSpec headers{.width = picture.width, .height = picture.height, .bitsPerPixel = bits};
    const std::optional<uint64_t> total = bmp::FileLength(headers);
    if (!total || *total > kMaxBmpFileLength)
        throw pictureTooLarge("(" + std::to_string(picture.width) + " x " + std::to_string(picture.height) + ")");

    // The zeros remain as row padding: at 24 bits a width of 3 takes 9 bytes, padded to 12.
    std::vector<unsigned char> out(static_cast<size_t>(*total), 0);
    unsigned char* p = out.data();
    bmp::WriteHeaders(headers, p);
    const size_t pixelOffset = static_cast<size_t>(bmp::HeadersLength(headers));
    const size_t stride = static_cast<size_t>(bmp::RowStride(bits, picture.width));

    const size_t bytesPerPixel = bits / 8;
    for (size_t y = 0; y < picture.height; ++y) {
        unsigned char* row = p + pixelOffset + (picture.height - 1 - y) * stride;
        const uint32_t* source = picture.pixels.data() + y * picture.width;
        for (size_t x = 0; x < picture.width; ++x) {
            const uint32_t c = source[x];
            unsigned char* px = row + x * bytesPerPixel;
            px[bmp::kEntryBlue] = static_cast<unsigned char>(c);
            px[bmp::kEntryGreen] = static_cast<unsigned char>(c >> 8);
            px[bmp::kEntryRed] = static_cast<unsigned char>(c >> 16);
            // At 24 bits this byte belongs to the next pixel or the padding, and after the last
            // pixel of an unpadded row it could lie past the buffer.
            if (bits == 32) px[3] = static_cast<unsigned char>(c >> 24);
        }
    }
    return out;
}

}  // namespace skin
