// BMP encoder: an RLE picture goes back as the bytes it came from; any other
// as BITMAPFILEHEADER (14) + BITMAPINFOHEADER (40) + masks (12, bit fields
// only) + colour table (4 bytes per entry) + the rows in their stored pixel
// format, always bottom-up with a positive height: a skin's loader takes the
// height as a row count, so a top-down picture written as stored would make
// the saved skin impossible to open again.

#include <algorithm>
#include <array>

#include "skin/bitmap.h"
#include "skin/bitmap_layout.h"
#include "skin/failure.h"

namespace skin {

namespace {

constexpr size_t kZeroChunk = size_t{64} << 10;  // rows missing from the source

// BITMAPFILEHEADER + BITMAPINFOHEADER + masks, as written.
std::vector<unsigned char> encodeHeaders(const Bitmap::Layout& l) {
    // The decoder refused any picture whose encoding exceeds 32 bits, so the
    // offset and sizes below cannot wrap.
    const uint32_t masks = l.bitFields() ? kMaskBytes : 0;
    const uint32_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + masks + l.colourCount * 4;
    std::vector<unsigned char> h(kFileHeaderSize + kInfoHeaderSize + masks, 0);
    unsigned char* p = h.data();
    p[0] = 'B';
    p[1] = 'M';
    storeU32LE(p + 2, static_cast<uint32_t>(l.encodedSize));  // file size
    storeU32LE(p + 10, pixelOffset);                          // reserved words stay 0
    unsigned char* info = p + kFileHeaderSize;
    storeU32LE(info, kInfoHeaderSize);
    storeU32LE(info + 4, l.width);
    storeU32LE(info + 8, l.height);  // bottom-up rows (see above)
    storeU16LE(info + 12, 1);  // planes
    storeU16LE(info + 14, l.bitsPerPixel);
    storeU32LE(info + 16, static_cast<uint32_t>(l.compression));
    storeU32LE(info + 20, static_cast<uint32_t>(l.imageSize));
    storeU32LE(info + 24, l.xPelsPerMeter);
    storeU32LE(info + 28, l.yPelsPerMeter);
    storeU32LE(info + 32, l.colourCount);  // colours used; colours important stays 0
    if (masks != 0) {
        storeU32LE(info + 40, l.redMask);
        storeU32LE(info + 44, l.greenMask);
        storeU32LE(info + 48, l.blueMask);
    }
    return h;
}

// The colour table at 4 bytes per entry (3-byte core entries are widened).
std::vector<unsigned char> encodeColourTable(const Bitmap::Layout& l) {
    std::vector<unsigned char> table(size_t{l.colourCount} * 4, 0);
    const unsigned char* src = l.bytes.data() + l.colourTableOffset;
    if (l.colourEntrySize == 4) {
        std::copy_n(src, table.size(), table.data());
    } else {
        for (size_t i = 0; i < l.colourCount; ++i) std::copy_n(src + i * 3, 3, table.data() + i * 4);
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
        if (present != 0) out.write(l.bytes.data() + l.pixelOffset + start, static_cast<size_t>(present));
        writeZeros(out, l.stride - present);
    }
}

}  // namespace

void Bitmap::encode(ByteStream& out) const {
    if (empty()) return;
    const Layout& l = *layout_;
    if (l.isRle()) {
        out.write(l.bytes.data(), l.bytes.size());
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
    if (stored != 0) out.write(l.bytes.data() + l.pixelOffset, static_cast<size_t>(stored));
    writeZeros(out, l.imageSize - stored);
}

void Bitmap::encodeToFile(const std::string& path) const {
    FileStream file(path, FileStream::Mode::Create);
    encode(file);
    file.close();
}

uint64_t Bitmap::encodedSize() const { return layout_ ? layout_->encodedSize : 0; }

}  // namespace skin
