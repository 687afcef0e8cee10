#include "skin/skin_diff.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "bitmap_layout.h"
#include "skin/rgba_picture.h"

namespace skin {

namespace {

ByteView storedBytes(const Bitmap& picture) {
    const Bitmap::Layout* l = picture.layout();
    return l == nullptr ? ByteView() : l->bytes;
}

bool sameStoredBytes(const PictureEntry& a, const PictureEntry& b) {
    if (a.recordLength != b.recordLength || a.width != b.width || a.height != b.height) return false;
    const ByteView x = storedBytes(a.picture), y = storedBytes(b.picture);
    // Pictures read as one (a pair whose records hold the same bytes) share them.
    return x.size() == y.size() && (x.data() == y.data() || std::equal(x.begin(), x.end(), y.begin()));
}

// The colour table's entries as colours, whatever their size (3 or 4 bytes).
// The decoder checked that the table lies within the bytes.
std::vector<uint32_t> colourTable(const Bitmap::Layout& l) {
    std::vector<uint32_t> colours(l.colourCount);
    const unsigned char* entry = l.bytes.data() + l.colourTableOffset;
    for (uint32_t& colour : colours) {
        colour = bmp::ReadColourEntry(entry);
        entry += l.colourEntrySize;
    }
    return colours;
}

bool hasMasks(const Bitmap::Layout& l) { return l.bitsPerPixel == 16 || l.bitsPerPixel == 32; }

FormatChange formatChange(const Bitmap& a, const Bitmap& b) {
    const Bitmap::Layout* la = a.layout();
    const Bitmap::Layout* lb = b.layout();
    if (la == nullptr || lb == nullptr) return {.bits = la != lb, .masks = false, .colourTable = false};
    FormatChange change;
    change.bits = la->bitsPerPixel != lb->bitsPerPixel;
    change.masks = hasMasks(*la) && hasMasks(*lb) &&
                   (la->redMask != lb->redMask || la->greenMask != lb->greenMask || la->blueMask != lb->blueMask);
    change.colourTable = (la->colourCount != 0 || lb->colourCount != 0) && colourTable(*la) != colourTable(*lb);
    return change;
}

// Whether two uncompressed pictures show the same pixels because their
// headers, colour tables and rows hold the same bytes: only the two size
// fields a normalised picture rewrites, and bytes after the rows, may differ.
// Known without converting either picture (a skin saved again after its
// pictures were normalised differs from the original in just this way); any
// other difference leaves the pixels to be compared.
bool sameStoredRows(const Bitmap::Layout& a, const Bitmap::Layout& b) {
    // The image size field lies in an info header of 40 bytes or more (after
    // a 12-byte one, those bytes are the colour table's).
    if (a.isRle() || b.isRle() || a.infoHeaderSize < bmp::kInfoHeaderSize || a.infoHeaderSize != b.infoHeaderSize ||
        a.pixelOffset != b.pixelOffset || a.imageSize != b.imageSize)
        return false;
    if (a.pixelBytesAvailable() < a.imageSize || b.pixelBytesAvailable() < b.imageSize) return false;
    const unsigned char* x = a.bytes.data();
    const unsigned char* y = b.bytes.data();
    size_t from = 0;
    for (const size_t field : bmp::kRewrittenSizeFields) {
        if (!std::equal(x + from, x + field, y + from)) return false;
        from = field + 4;
    }
    const size_t end = a.pixelOffset + static_cast<size_t>(a.imageSize);
    return std::equal(x + from, x + end, y + from);
}

void requireLoaded(const SkinDocument& doc) {
    if (doc.state() != LoadState::Loaded)
        throw std::invalid_argument("only a skin that loaded completely can be compared");
}

}  // namespace

const char* DifferenceName(PictureDifference difference) {
    switch (difference) {
    case PictureDifference::Identical: return "identical";
    case PictureDifference::SamePixels: return "same pixels";
    case PictureDifference::Pixels: return "pixels";
    case PictureDifference::Format: return "format";
    case PictureDifference::Size: return "size";
    case PictureDifference::OnlyInA: return "only in A";
    case PictureDifference::OnlyInB: return "only in B";
    }
    return "?";
}

PictureComparison ComparePictures(const PictureEntry& a, const PictureEntry& b) {
    PictureComparison result;
    if (sameStoredBytes(a, b)) return result;
    if (a.picture.width() != b.picture.width() || a.picture.height() != b.picture.height()) {
        result.kind = PictureDifference::Size;
        return result;
    }
    result.format = formatChange(a.picture, b.picture);
    const Bitmap::Layout* la = a.picture.layout();
    const Bitmap::Layout* lb = b.picture.layout();
    if (la != nullptr && lb != nullptr && sameStoredRows(*la, *lb)) {
        result.kind = PictureDifference::SamePixels;
        return result;
    }
    result.pixels = DiffPixels(a.picture, b.picture);
    if (result.pixels.changed == 0) {
        result.kind = PictureDifference::SamePixels;
    } else {
        result.kind = result.format.any() ? PictureDifference::Format : PictureDifference::Pixels;
    }
    return result;
}

size_t SkinDiff::count(PictureDifference kind) const {
    return static_cast<size_t>(
        std::count_if(rows.begin(), rows.end(), [kind](const DiffRow& r) { return r.kind == kind; }));
}

bool SkinDiff::same() const {
    return head.same() && std::all_of(rows.begin(), rows.end(), [](const DiffRow& r) {
               return r.kind == PictureDifference::Identical && !r.identifierDiffers;
           });
}

namespace {

// The rows of the pairs of a's and b's entries, each picture got (from a
// document, or read from a file) only for its row: alone, or with the
// picture it is paired with.
template <class GetA, class GetB, class GetPair>
SkinDiff diffRows(const std::vector<PictureEntry>& a, ByteStream& fileA, const std::vector<PictureEntry>& b,
                  ByteStream& fileB, const DiffOptions& options, SkinObserver& observer, GetA getA, GetB getB,
                  GetPair getPair, const DiffVisitor& visit) {
    SkinDiff diff;
    diff.pairing = options.pairBy;
    diff.head = DiffHeads(fileA, fileB);
    const std::vector<PicturePair> pairs = PairPictures(a, b, options.pairBy);
    observer.progressRange(0, static_cast<int>(pairs.size()), 0);
    diff.rows.reserve(pairs.size());
    for (const PicturePair& pair : pairs) {
        DiffRow row;
        row.pair = pair;
        if (!pair.b) {
            row.kind = PictureDifference::OnlyInA;
            if (visit) {
                const auto& x = getA(*pair.a);
                visit(row, &x, nullptr);
            }
        } else if (!pair.a) {
            row.kind = PictureDifference::OnlyInB;
            if (visit) {
                const auto& y = getB(*pair.b);
                visit(row, nullptr, &y);
            }
        } else {
            const auto& pictures = getPair(*pair.a, *pair.b);
            const PictureEntry& x = pictures.first;
            const PictureEntry& y = pictures.second;
            const PictureComparison comparison = ComparePictures(x, y);
            row.kind = comparison.kind;
            row.pixels = comparison.pixels;
            row.format = comparison.format;
            row.identifierDiffers = x.identifier != y.identifier;
            if (visit) visit(row, &x, &y);
        }
        diff.rows.push_back(row);
        observer.progressPosition(static_cast<int>(diff.rows.size() - 1));
    }
    return diff;
}

}  // namespace

SkinDiff DiffSkins(const SkinDocument& a, ByteStream& fileA, const SkinDocument& b, ByteStream& fileB,
                   const DiffOptions& options, SkinObserver& observer) {
    requireLoaded(a);
    requireLoaded(b);
    const auto getA = [&a](size_t i) -> const PictureEntry& { return a.entries()[i]; };
    const auto getB = [&b](size_t i) -> const PictureEntry& { return b.entries()[i]; };
    const auto getPair = [&](size_t i, size_t j) {
        return std::pair<const PictureEntry&, const PictureEntry&>(getA(i), getB(j));
    };
    return diffRows(a.entries(), fileA, b.entries(), fileB, options, observer, getA, getB, getPair, nullptr);
}

SkinDiff DiffSkins(const PictureSource& a, ByteStream& fileA, const PictureSource& b, ByteStream& fileB,
                   const DiffOptions& options, SkinObserver& observer, const DiffVisitor& visit) {
    const auto getA = [&a](size_t i) { return a.loadEntry(i); };
    const auto getB = [&b](size_t i) { return b.loadEntry(i); };
    const auto getPair = [&a, &b](size_t i, size_t j) { return a.loadPair(i, b, j); };
    return diffRows(a.entries(), fileA, b.entries(), fileB, options, observer, getA, getB, getPair, visit);
}

SkinDiff DiffSkins(const SkinDocument& a, const SkinDocument& b, const DiffOptions& options, SkinObserver& observer) {
    requireLoaded(a);
    requireLoaded(b);
    FileStream fileA(a.path(), FileStream::Mode::Read);
    FileStream fileB(b.path(), FileStream::Mode::Read);
    return DiffSkins(a, fileA, b, fileB, options, observer);
}

}  // namespace skin
