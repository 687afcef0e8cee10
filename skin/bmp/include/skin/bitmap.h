#pragma once
// The picture object: a BMP image decoded from bytes, kept in the pixel format
// it was stored in, encoded back as a BMP file, and converted on demand to
// 32-bit pixels for display.

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "skin/byte_stream.h"
#include "skin/byte_view.h"

namespace skin {

// Decoded pixels must not exceed this many bytes at 32 bits per pixel.
inline constexpr uint64_t kMaxDecodedPixelBytes = uint64_t{256} << 20;

// The longest BMP file a picture may be: a skin record stores its length
// together with 4 bytes of dimensions in a 32-bit field.
inline constexpr uint64_t kMaxBmpFileLength = std::numeric_limits<uint32_t>::max() - 4;

// The bytes of a picture file, opened once. A file longer than a skin record
// can hold is refused before any byte is read ("Picture file too large for a
// skin record: %s"), so a huge file picked by mistake never fills memory.
std::vector<unsigned char> ReadPictureFile(const std::string& path);

// The bytes of a picture file the user gives to become a picture (an upload,
// a drop, a replacement on gcftool's command line, a folder import): read as
// ReadPictureFile reads them, and refused when the file is empty
// (InvalidBitmap, BmpRefusal::Empty, naming the file) or cut short. A BMP
// whose pixel rows end before its last row, or whose RLE data ends before its
// end-of-bitmap, raises the read error ("Stream read error") with the reason
// "<path>: the file is cut short (...)". Bytes that are no BMP the decoder
// takes come back as read, for the decoder or the PNG reader to judge.
// Pictures stored in a skin never come this way: they keep the load's rules.
std::vector<unsigned char> ReadWholePictureFile(const std::string& path);

class Bitmap {
public:
    Bitmap() = default;  // the empty picture: width and height 0

    // Decodes BMP bytes, taking ownership of the buffer: the stored rows stay in
    // it and are not converted. An empty buffer gives the empty picture.
    // Raises "Bitmap image is not valid" for bytes that are not a BMP this
    // decoder supports.
    static Bitmap decode(std::vector<unsigned char> bytes);
    // The same from bytes held elsewhere (a load's arena): the picture keeps
    // the view, and with it the buffer, alive.
    static Bitmap decodeShared(ByteView bytes);
    // Reads a BMP file (ReadPictureFile) and decodes it.
    static Bitmap decodeFile(const std::string& path);

    int width() const;
    int height() const;  // positive also for top-down rows
    bool empty() const { return width() == 0 || height() == 0; }
    int bitsPerPixel() const;
    bool isCompressed() const;  // RLE: encoded back as the bytes it came from
    bool isTopDown() const;
    // Whether the bytes hold every row the header describes: for plain rows
    // stride x height bytes after the pixel offset, for RLE data that reaches
    // its end-of-bitmap or passes every row. Missing rows decode as zeros.
    bool rowsComplete() const;

    // Whether both pictures hold the same BMP bytes: one picture object, or
    // two decoded from equal bytes. Equal bytes encode alike, so a skin written
    // with either picture holds the same record.
    bool sameBytes(const Bitmap& other) const;

    // Writes the BMP encoding: a compressed picture as its original bytes, any
    // other as file header + 40-byte info header + masks + colour table + rows.
    // The empty picture writes nothing.
    void encode(ByteStream& out) const;
    // Encodes into a new file that replaces path only once complete.
    void encodeToFile(const std::string& path) const;
    // Number of bytes encode() writes.
    uint64_t encodedSize() const;

    // Pixels for display: width x height values 0xFFRRGGBB (QImage::Format_RGB32
    // layout), rows top to bottom, 4 * width bytes per row. Alpha is ignored.
    std::vector<uint32_t> toRgb32() const;
    // The same pixels written over out, which holds exactly width x height
    // values (a display image's own rows): no buffer of its own, and every
    // value is written, so out need not be cleared first.
    void toRgb32(std::span<uint32_t> out) const;

    struct Layout;  // decoded header facts (bitmap_layout.h)
    // The decoded facts, for the core's own converters; null for the empty
    // picture. Layout is defined only in the core's private header.
    const Layout* layout() const { return layout_.get(); }

private:
    explicit Bitmap(std::shared_ptr<const Layout> layout) : layout_(std::move(layout)) {}
    // Immutable once decoded, so copies share it safely.
    std::shared_ptr<const Layout> layout_;
};

}  // namespace skin
