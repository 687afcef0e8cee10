// Keep-format conversion (see skin/keep_format.h).

#include "skin/keep_format.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "bitmap_layout.h"
#include "pixel_rows.h"
#include "skin/failure.h"

namespace skin {

namespace {

// One colour channel of a 16- or 32-bit pixel, written rounded to nearest.
struct ChannelWriter {
    unsigned shift = 0;
    unsigned bits = 0;
    // A mask of 0 leaves all three fields at 0, so such a channel writes nothing and exact()
    // accepts only 0 for it.
    uint32_t limit = 0;  // the channel's largest value
    explicit ChannelWriter(uint32_t mask) {
        if (mask == 0) return;
        shift = static_cast<unsigned>(std::countr_zero(mask));
        // For a mask with gaps, limit has the same gaps, so a rounded level can set bits outside
        // the mask. convertMasked therefore ANDs each written channel with its mask.
        limit = mask >> shift;
        bits = static_cast<unsigned>(std::bit_width(limit));
    }
    // Adding 127 before the division by 255 rounds to nearest. With a 5-bit limit of 31, value 132
    // gives (4092 + 127) / 255 = 16. The product is 64-bit because a wide mask can make 255 *
    // limit exceed 32 bits.
    uint32_t level(uint32_t value8) const { return static_cast<uint32_t>((uint64_t{value8} * limit + 127) / 255); }
    uint32_t operator()(uint32_t value8) const { return level(value8) << shift; }
    // Whether value8 is a value the channel shows for its level: our own
    // scaling, or one of the two expansions other programs use (the level
    // shifted left, or its bits repeated). An editor that opened a 5-6-5
    // picture shows it in one of these, and its unedited pixels are exact.
    bool exact(uint32_t value8) const {
        if (limit == 0) return value8 == 0;
        const uint32_t q = level(value8);
        // A channel of 8 bits or more is exact when its top 8 bits give the value back.
        if (bits >= 8) return (q >> (bits - 8)) == value8;
        uint32_t repeated = 0;
        // Places copies of the level from the top of the byte downwards until the low bits are
        // filled. For 5 bits s runs 3, -2, so level 16 becomes 16 << 3 | 16 >> 2 = 132.
        for (int s = 8 - static_cast<int>(bits); s > -static_cast<int>(bits); s -= static_cast<int>(bits))
            repeated |= s >= 0 ? q << s : q >> -s;
        // For 5-bit level 16 the shifted form is 128, and the repeated and the scaled forms are
        // both 132. So 128 and 132 count as exact, while 130, which also rounds to level 16, does
        // not.
        return value8 == (q << (8 - bits)) || value8 == (repeated & 0xFF) || value8 == (q * 255 + limit / 2) / limit;
    }
};

// The headers of the result: those Bitmap::encode writes, for the new
// dimensions, and uncompressed.
bmp::HeaderSpec headersFor(const Bitmap::Layout& l, uint32_t width, uint32_t height) {
    // An RLE layout falls to Rgb here, since its pixels are written out plainly. The colours
    // pointer refers to the layout's own bytes, so the layout must outlive the returned spec.
    return bmp::HeaderSpec{.width = width,
                           .height = height,
                           .bitsPerPixel = l.bitsPerPixel,
                           .compression = l.bitFields() ? bmp::Compression::BitFields : bmp::Compression::Rgb,
                           .redMask = l.redMask,
                           .greenMask = l.greenMask,
                           .blueMask = l.blueMask,
                           .xPelsPerMeter = l.xPelsPerMeter,
                           .yPelsPerMeter = l.yPelsPerMeter,
                           .colours = l.bytes.data() + l.colourTableOffset,
                           .colourCount = l.colourCount,
                           .colourEntrySize = l.colourEntrySize};
}

// Nearest colour of the table by squared distance in RGB; the lowest index
// among equals. Remembers each colour asked for: edited pictures hold few.
class NearestColour {
public:
    // Keeps a reference to the colour array, so the array must live as long as this object. Only
    // the first usable entries are searched; with none, the answer is index 0.
    NearestColour(const std::array<uint32_t, 256>& colours, unsigned usable) : colours_(colours), usable_(usable) {}
    unsigned operator()(uint32_t rgb) {
        const auto found = cache_.find(rgb);
        if (found != cache_.end()) return found->second;
        unsigned best = 0;
        uint32_t bestDistance = UINT32_MAX;
        for (unsigned i = 0; i < usable_; ++i) {
            const uint32_t d = distance(rgb, colours_[i]);
            // The strict comparison is what keeps the lowest index among equals. No distance
            // exceeds 3 * 255 * 255 = 195075, so the first entry always replaces the initial
            // maximum.
            if (d < bestDistance) best = i, bestDistance = d;
        }
        cache_.emplace(rgb, best);
        return best;
    }

private:
    static uint32_t distance(uint32_t a, uint32_t b) {
        uint32_t sum = 0;
        // Compares the three low bytes only; the top byte of either value plays no part.
        for (unsigned shift : {0u, 8u, 16u}) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            sum += static_cast<uint32_t>(d * d);
        }
        return sum;
    }
    const std::array<uint32_t, 256>& colours_;
    unsigned usable_;
    std::unordered_map<uint32_t, unsigned> cache_;
};

// With sameSize set, rows must already hold the stored indices, because each one is read back
// before it may be replaced. Returns how many pixels got a colour other than the one asked for.
uint64_t convertIndexed(const Bitmap::Layout& l, const RgbaPicture& source, bool sameSize, unsigned char* rows,
                        size_t stride) {
    uint64_t inexact = 0;
    const std::array<uint32_t, 256> colours = bitmap_detail::paletteColours(l);
    // The table may be longer than the pixel can address: 200 colours at 4 bits leave 16 usable.
    // Without this limit StoreIndex would cut a larger index down to its low bits and so select
    // another colour.
    const unsigned usable = std::min<unsigned>(std::min<uint32_t>(l.colourCount, 256), 1u << l.bitsPerPixel);
    NearestColour nearest(colours, usable);
    for (size_t y = 0; y < source.height; ++y) {
        // The source runs top-down and the file bottom-up, so in a picture of height 3 source row
        // 0 goes to file row 2.
        unsigned char* row = rows + (source.height - 1 - y) * stride;
        const uint32_t* in = source.pixels.data() + y * source.width;
        for (uint32_t x = 0; x < source.width; ++x) {
            const uint32_t rgb = in[x] & 0xFFFFFFu;
            if (sameSize) {
                // The stored index stays when it shows this colour, also an
                // index beyond the table, which shows black.
                const unsigned own = pixel_rows::LoadIndex(row, x, l.bitsPerPixel);
                // Where two entries hold the same colour, say 3 and 7, a pixel stored as 7 stays
                // 7. The search alone would turn it into 3.
                if ((colours[own] & 0xFFFFFFu) == rgb) continue;
            }
            const unsigned index = nearest(rgb);
            if ((colours[index] & 0xFFFFFFu) != rgb) ++inexact;
            pixel_rows::StoreIndex(row, x, l.bitsPerPixel, index);
        }
    }
    return inexact;
}

// Eight bits per channel hold each colour exactly, so there is no count to return. The source's
// top byte is dropped, and row padding is left as the caller prepared it.
void convert24(const RgbaPicture& source, unsigned char* rows, size_t stride) {
    for (size_t y = 0; y < source.height; ++y) {
        unsigned char* row = rows + (source.height - 1 - y) * stride;
        const uint32_t* in = source.pixels.data() + y * source.width;
        for (size_t x = 0; x < source.width; ++x, row += 3) {
            row[bmp::kEntryBlue] = static_cast<unsigned char>(in[x]);
            row[bmp::kEntryGreen] = static_cast<unsigned char>(in[x] >> 8);
            row[bmp::kEntryRed] = static_cast<unsigned char>(in[x] >> 16);
        }
    }
}

// The value of the spare bits that most stored pixels hold.
uint32_t mostCommonSpare(const Bitmap::Layout& l, uint32_t spare) {
    const std::vector<unsigned char> rows = pixel_rows::BottomUp(l);
    std::unordered_map<uint32_t, uint64_t> counts;
    for (size_t r = 0; r < l.height; ++r) {
        const unsigned char* row = rows.data() + r * static_cast<size_t>(l.stride);
        for (uint32_t x = 0; x < l.width; ++x) ++counts[pixel_rows::LoadPixel(row, x, l.bitsPerPixel) & spare];
    }
    uint32_t best = 0;
    uint64_t bestCount = 0;
    for (const auto& [value, count] : counts) {
        // The order of an unordered_map is unspecified, so a tie goes to the smaller value to give
        // the same file each time. Three pixels with spare bits 0xFF000000 and one with 0 give
        // 0xFF000000.
        if (count > bestCount || (count == bestCount && value < best)) best = value, bestCount = count;
    }
    return best;
}

// shown: the stored picture's colours (toRgb32) when the size is unchanged,
// else empty.
uint64_t convertMasked(const Bitmap::Layout& l, const RgbaPicture& source, const std::vector<uint32_t>& shown,
                       unsigned char* rows, size_t stride) {
    // An empty vector is the only sign of a changed size. When it is not empty, rows must hold the
    // stored pixels, which are loaded again below.
    const bool sameSize = !shown.empty();
    uint64_t inexact = 0;
    const ChannelWriter red(l.redMask), green(l.greenMask), blue(l.blueMask);
    const uint32_t colourBits = l.redMask | l.greenMask | l.blueMask;
    const uint32_t spare = pixel_rows::SpareBits(l);
    // Stays 0 for a source without alpha, so the top byte is then treated like other spare bits
    // and keeps its stored or fill value.
    const uint32_t alphaBits = source.hasAlpha ? pixel_rows::AlphaBits(l) : 0;
    // Only a changed size needs one fill value for all pixels, so the scan over the stored picture
    // is skipped otherwise.
    const uint32_t fill = sameSize || spare == 0 ? 0 : mostCommonSpare(l, spare);
    const uint16_t bits = l.bitsPerPixel;
    for (size_t y = 0; y < source.height; ++y) {
        unsigned char* row = rows + (source.height - 1 - y) * stride;
        const uint32_t* in = source.pixels.data() + y * source.width;
        for (uint32_t x = 0; x < source.width; ++x) {
            const uint32_t c = in[x];
            uint32_t pixel = 0;
            // The mask leaves the top byte out of the comparison. A pixel whose alpha alone
            // changed still keeps its stored colour bits, and its new alpha is set further down.
            if (sameSize && ((shown[y * source.width + x] ^ c) & 0xFFFFFFu) == 0) {
                // An unedited pixel stays exactly as stored, whatever its
                // masks (wider than 8 bits, overlapping or scattered ones
                // included, which no rounding would give back).
                pixel = pixel_rows::LoadPixel(row, x, bits);
            } else {
                pixel = (red((c >> 16) & 0xFF) & l.redMask) | (green((c >> 8) & 0xFF) & l.greenMask) |
                        (blue(c & 0xFF) & l.blueMask);
                const uint32_t kept = sameSize ? pixel_rows::LoadPixel(row, x, bits) & spare : fill;
                pixel |= kept & ~colourBits;
                // Counts a pixel once, however many of its channels are inexact.
                if (!red.exact((c >> 16) & 0xFF) || !green.exact((c >> 8) & 0xFF) || !blue.exact(c & 0xFF)) ++inexact;
            }
            // Comes last so that the source's alpha replaces the kept spare bits, for unedited
            // pixels too. Both sides hold alpha in the top byte, so no shift is needed.
            if (alphaBits != 0) pixel = (pixel & ~alphaBits) | (c & alphaBits);
            pixel_rows::StorePixel(row, x, bits, pixel);
        }
    }
    return inexact;
}

}  // namespace

// Writes source in the pixel format of stored, taking over its masks, colour table and resolution.
// The headers come first, then the rows are prepared, and the converter for the bit depth
// overwrites what has changed.
KeptFormat EncodeInStoredFormat(const Bitmap& stored, const RgbaPicture& source) {
    if (stored.empty()) throw std::invalid_argument("no stored picture to keep the format of");
    if (source.width == 0 || source.height == 0) throw std::invalid_argument("empty source picture");
    // The converters index pixels by width and height without further checks, so this must come
    // before them.
    RequireConsistent(source);
    const Bitmap::Layout& l = *stored.layout();
    const bool sameSize = source.width == l.width && source.height == l.height;

    const uint64_t stride = bmp::RowStride(l.bitsPerPixel, source.width);
    const bmp::HeaderSpec headers = headersFor(l, source.width, source.height);
    const std::optional<uint64_t> total = bmp::FileLength(headers);
    if (!total || *total > kMaxBmpFileLength)
        throw pictureTooLarge("(" + std::to_string(source.width) + " x " + std::to_string(source.height) + ")");
    KeptFormat result;
    result.bmp = bmp::WriteHeaders(headers);
    // At this point the buffer holds only the headers, so its size is where the pixels start.
    const size_t pixelOffset = result.bmp.size();
    // Unchanged size: start from the stored rows, so that padding, spare bits
    // and pixels of unchanged colour stay exactly as stored.
    if (sameSize && !l.isRle()) {
        // BottomUp also turns a top-down picture round, so the copied rows lie in the order in
        // which the converters address them.
        const std::vector<unsigned char> storedRows = pixel_rows::BottomUp(l);
        result.bmp.insert(result.bmp.end(), storedRows.begin(), storedRows.end());
    } else {
        // The zeros also serve as row padding, which no converter writes.
        result.bmp.resize(static_cast<size_t>(*total), 0);
    }
    unsigned char* rows = result.bmp.data() + pixelOffset;
    // An RLE picture has no plain rows to start from, so all its pixels are converted afresh even
    // at the same size.
    const bool keepOwn = sameSize && !l.isRle();
    switch (l.bitsPerPixel) {
    case 24: convert24(source, rows, static_cast<size_t>(stride)); break;
    case 16:
    case 32:
        result.inexactPixels = convertMasked(l, source, keepOwn ? stored.toRgb32() : std::vector<uint32_t>{}, rows,
                                             static_cast<size_t>(stride));
        break;
    // The remaining depths of 1, 2, 4 and 8 bits hold indices into the colour table.
    default: result.inexactPixels = convertIndexed(l, source, keepOwn, rows, static_cast<size_t>(stride)); break;
    }
    result.uncompressed = l.isRle();
    return result;
}

namespace {
std::string hex(uint32_t value) {
    // Room for the eight digits of a 32-bit value and the closing zero.
    char text[9];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}
}  // namespace

// A 5-6-5 picture without a table reads "16 bits, bit fields F800/7E0/1F". DescribeKeptFormat
// compares these texts to tell formats apart, so a property left out here, such as the colours of
// the table, raises no format note.
std::string DescribePixelFormat(const Bitmap& picture) {
    const Bitmap::Layout* l = picture.layout();
    if (l == nullptr) return "no picture";
    std::string text = std::to_string(l->bitsPerPixel) + (l->bitsPerPixel == 1 ? " bit" : " bits");
    if (l->isRle()) text += ", RLE";
    if (l->bitFields()) text += ", bit fields " + hex(l->redMask) + "/" + hex(l->greenMask) + "/" + hex(l->blueMask);
    if (l->colourCount != 0)
        text += ", " + std::to_string(l->colourCount) + (l->colourCount == 1 ? " colour" : " colours");
    return text;
}

// Notes come in a fixed order: format, inexact pixels, compression. A null source skips the format
// note only, and an empty name drops its part of the sentence.
std::vector<KeptFormatNote> DescribeKeptFormat(const Bitmap* source, const Bitmap& stored, const KeptFormat& kept,
                                               const KeptFormatNames& names) {
    const auto in = [](const std::string& name) { return name.empty() ? std::string() : " in " + name; };
    const std::string storedFormat = names.stored.empty() ? "the stored format" : names.stored + "'s stored format";
    std::vector<KeptFormatNote> notes;
    if (source && DescribePixelFormat(*source) != DescribePixelFormat(stored)) {
        notes.push_back({KeptFormatNoteKind::Format,
                         "format " + DescribePixelFormat(*source) + in(names.source) + ", stored " +
                             DescribePixelFormat(stored) + in(names.stored) + "; converted to " +
                             (names.stored.empty() ? "the stored format" : names.stored + "'s format")});
    }
    if (kept.inexactPixels != 0) {
        notes.push_back({KeptFormatNoteKind::Inexact, std::to_string(kept.inexactPixels) +
                                                          (kept.inexactPixels == 1 ? " pixel" : " pixels") +
                                                          " not exact in " + storedFormat});
    }
    if (kept.uncompressed) {
        notes.push_back({KeptFormatNoteKind::Uncompressed,
                         "stored compressed (RLE)" + in(names.stored) + "; written uncompressed"});
    }
    return notes;
}

}  // namespace skin
