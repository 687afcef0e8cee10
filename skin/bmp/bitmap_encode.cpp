// BMP encoder: an RLE picture goes back as the bytes it came from; any other
// as BITMAPFILEHEADER (14) + BITMAPINFOHEADER (40) + masks (12, bit fields
// only) + colour table (4 bytes per entry) + the rows in their stored pixel
// format, always bottom-up with a positive height: a skin's loader takes the
// height as a row count, so a top-down picture written as stored would make
// the saved skin impossible to open again.

#include <algorithm>
#include <array>

#include "skin/bitmap.h"
#include "bitmap_layout.h"
#include "skin/failure.h"
#include "skin/temporary_file.h"

namespace skin {

namespace {

constexpr size_t kZeroChunk = size_t{64} << 10;  // rows missing from the source

// BITMAPFILEHEADER + BITMAPINFOHEADER + masks, as written.
std::vector<unsigned char> encodeHeaders(const Bitmap::Layout& l) {
    // The decoder refused any picture whose encoding exceeds 32 bits, so the
    // offset and sizes below cannot wrap.
    const uint32_t masks = l.bitFields() ? kMaskBytes : 0;
    const uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + masks + l.colourCount * bmp::kQuadEntrySize;
    std::vector<unsigned char> h(kFileHeaderSize + kInfoHeaderSize + masks, 0);
    unsigned char* p = h.data();
    p[bmp::kSignatureField] = bmp::kSignature[0];
    p[bmp::kSignatureField + 1] = bmp::kSignature[1];
    storeU32LE(p + bmp::kFileSizeField, static_cast<uint32_t>(l.encodedSize));
    storeU32LE(p + bmp::kPixelOffsetField, pixelOffset);  // the reserved words stay 0
    storeU32LE(p + bmp::kInfoSizeField, kInfoHeaderSize);
    storeU32LE(p + bmp::kWidthField, l.width);
    storeU32LE(p + bmp::kHeightField, l.height);  // bottom-up rows (see above)
    storeU16LE(p + bmp::kPlanesField, bmp::kPlanes);
    storeU16LE(p + bmp::kBitsPerPixelField, l.bitsPerPixel);
    storeU32LE(p + bmp::kCompressionField, static_cast<uint32_t>(l.compression));
    storeU32LE(p + bmp::kImageSizeField, static_cast<uint32_t>(l.imageSize));
    storeU32LE(p + bmp::kXPelsPerMeterField, l.xPelsPerMeter);
    storeU32LE(p + bmp::kYPelsPerMeterField, l.yPelsPerMeter);
    storeU32LE(p + bmp::kColoursUsedField, l.colourCount);  // colours important stays 0
    if (masks != 0) {
        storeU32LE(p + bmp::kRedMaskField, l.redMask);
        storeU32LE(p + bmp::kGreenMaskField, l.greenMask);
        storeU32LE(p + bmp::kBlueMaskField, l.blueMask);
    }
    return h;
}

// The colour table at 4 bytes per entry (3-byte core entries are widened).
std::vector<unsigned char> encodeColourTable(const Bitmap::Layout& l) {
    std::vector<unsigned char> table(size_t{l.colourCount} * bmp::kQuadEntrySize, 0);
    const unsigned char* src = l.bytes.data() + l.colourTableOffset;
    if (l.colourEntrySize == bmp::kQuadEntrySize) {
        std::copy_n(src, table.size(), table.data());
    } else {
        for (size_t i = 0; i < l.colourCount; ++i) {
            std::copy_n(src + i * bmp::kTripleEntrySize, bmp::kTripleEntrySize, table.data() + i * bmp::kQuadEntrySize);
        }
    }
    return table;
}

// Writes count zero bytes.
void writeZeros(ByteStream& out, uint64_t count) {
    if (count == 0) return;
    const std::vector<unsigned char> zeros(static_cast<size_t>(std::min<uint64_t>(count, kZeroChunk)), 0);
    while (count != 0) {
        const size_t step = static_cast<size_t>(std::min<uint64_t>(count, zeros.size()));
        out.write(zeros.data(), step);
        count -= step;
    }
}

// The rows of a top-down picture, last stored row first; rows the source
// lacked are zeros.
void writeRowsReversed(const Bitmap::Layout& l, ByteStream& out) {
    const uint64_t available = l.pixelBytesAvailable();
    for (uint64_t row = l.height; row-- > 0;) {
        const uint64_t start = row * l.stride;  // within imageSize, checked at decode
        const uint64_t present = start >= available ? 0 : std::min<uint64_t>(l.stride, available - start);
        if (present != 0) out.writeRetained(l.bytes.data() + l.pixelOffset + start, static_cast<size_t>(present));
        writeZeros(out, l.stride - present);
    }
}

}  // namespace

void Bitmap::encode(ByteStream& out) const {
    if (empty()) return;
    const Layout& l = *layout_;
    if (l.isRle()) {
        out.writeRetained(l.bytes.data(), l.bytes.size());
        return;
    }
    const std::vector<unsigned char> headers = encodeHeaders(l);
    out.write(headers.data(), headers.size());
    if (l.colourCount != 0) {
        const std::vector<unsigned char> table = encodeColourTable(l);
        out.write(table.data(), table.size());
    }
    if (l.topDown) {
        writeRowsReversed(l, out);
        return;
    }
    // Bottom-up rows in one write, then zeros for the bytes the source lacked.
    const uint64_t stored = std::min<uint64_t>(l.imageSize, l.pixelBytesAvailable());
    if (stored != 0) out.writeRetained(l.bytes.data() + l.pixelOffset, static_cast<size_t>(stored));
    writeZeros(out, l.imageSize - stored);
}

void Bitmap::encodeToFile(const std::string& path) const {
    WriteFileReplacing(path, [this](ByteStream& out) { encode(out); });
}

uint64_t Bitmap::encodedSize() const { return layout_ ? layout_->encodedSize : 0; }

}  // namespace skin
