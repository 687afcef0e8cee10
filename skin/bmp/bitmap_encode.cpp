// BMP encoder: an RLE picture goes back as the bytes it came from; any other
// as the headers bmp::WriteHeaders makes (file header, 40-byte info header,
// masks for bit fields, colour table of 4-byte entries) + the rows in their
// stored pixel format, always bottom-up with a positive height: a skin's loader takes the
// height as a row count, so a top-down picture written as stored would make
// the saved skin impossible to open again.

#include <algorithm>
#include <array>

#include "bitmap_layout.h"
#include "skin/bitmap.h"
#include "skin/failure.h"
#include "skin/temporary_file.h"

namespace skin {

namespace {

constexpr size_t kZeroChunk = size_t{64} << 10;  // rows missing from the source

// File header, 40-byte info header, masks and colour table, as written. The
// decoder refused any picture whose encoding exceeds 32 bits.
std::vector<unsigned char> encodeHeaders(const Bitmap::Layout& l) {
    return bmp::WriteHeaders(bmp::HeaderSpec{.width = l.width,
                                             .height = l.height,  // bottom-up rows (see above)
                                             .bitsPerPixel = l.bitsPerPixel,
                                             .compression = l.compression,
                                             .redMask = l.redMask,
                                             .greenMask = l.greenMask,
                                             .blueMask = l.blueMask,
                                             .xPelsPerMeter = l.xPelsPerMeter,
                                             .yPelsPerMeter = l.yPelsPerMeter,
                                             .colours = l.bytes.data() + l.colourTableOffset,
                                             .colourCount = l.colourCount,
                                             .colourEntrySize = l.colourEntrySize});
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
    // The headers, the colour table and the rows, each a write of its own.
    const std::vector<unsigned char> headers = encodeHeaders(l);
    const size_t table = size_t{l.colourCount} * bmp::kQuadEntrySize;
    out.write(headers.data(), headers.size() - table);
    if (table != 0) out.write(headers.data() + headers.size() - table, table);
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
