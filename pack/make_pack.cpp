/*
 * Walks the pairs that PairPictures makes of BASE's and EDITED's entries and keeps a row for a
 * pair whose pixels differ and for a picture without a counterpart. Both MakePack forms run the
 * same template and differ in getPair, which hands over a pair's two pictures from loaded
 * documents or reads them from the sources. A pair with equal pixels leaves no row, but its BASE
 * identifier stays in the pack.
 */
#include "skin_pack/mod_pack.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "skin_pack/sha256.h"

namespace skin::pack {

namespace {

// Any other kind, Identical among them, counts as unchanged and drops the pair from the pack.
bool pixelsDiffer(PictureDifference d) {
    return d == PictureDifference::Pixels || d == PictureDifference::Format || d == PictureDifference::Size;
}

void requireLoaded(const SkinDocument& doc) {
    if (doc.state() != LoadState::Loaded)
        throw std::invalid_argument("only a skin that loaded completely can be packed");
}

std::vector<unsigned char> storedBytes(const Bitmap& picture) {
    const ByteView bytes = StoredBmp(picture);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

}  // namespace

// A row gets its entry name together with its BMP, so an empty name marks a picture without a
// counterpart.
size_t ModPack::packedCount() const {
    return static_cast<size_t>(
        std::count_if(pictures.begin(), pictures.end(), [](const PackedPicture& p) { return !p.entry.empty(); }));
}

namespace {

// The pack of the pairs of base's and edited's entries, each picture got
// (from a document, or read from a file) only for its pair.
template <class GetPair>
ModPack makePack(const std::vector<PictureEntry>& base, const std::vector<PictureEntry>& edited, GetPair getPair,
                 const PackOptions& options) {
    ModPack pack;
    pack.note = options.note;
    pack.pairing = options.pairBy;
    for (const PictureEntry& e : base) pack.baseIdentifiers.push_back(e.identifier);
    // Held back so that rows with a BASE picture come first, whatever order PairPictures yields.
    std::vector<PackedPicture> onlyInEdited;
    for (const PicturePair& pair : PairPictures(base, edited, options.pairBy)) {
        PackedPicture row{.base = pair.a, .edited = pair.b, .pairedBy = pair.pairedBy};
        if (pair.a && pair.b) {
            // Binding to a const reference keeps a returned temporary alive until the row is
            // filled.
            const auto& pictures = getPair(*pair.a, *pair.b);
            const PictureEntry& b = pictures.first;
            const PictureEntry& e = pictures.second;
            row.edit = ComparePictures(b, e).kind;
            if (!pixelsDiffer(row.edit)) continue;
            row.baseFingerprint = FingerprintOf(b, Sha256Hex);
            row.entry = "pictures/" + DisplayName(*pair.b) + ".bmp";
            row.bmp = storedBytes(e.picture);
            row.storedLength = row.bmp.size();
            row.sha256 = Sha256Hex(ByteView(nullptr, row.bmp.data(), row.bmp.size()));
        }
        (pair.a ? pack.pictures : onlyInEdited).push_back(std::move(row));
    }
    for (PackedPicture& row : onlyInEdited) pack.pictures.push_back(std::move(row));
    return pack;
}

}  // namespace

ModPack MakePack(const SkinDocument& base, const SkinDocument& edited, const PackOptions& options) {
    requireLoaded(base);
    requireLoaded(edited);
    // The pair holds references into the two documents, so no picture is copied for the
    // comparison.
    const auto getPair = [&base, &edited](size_t i, size_t j) {
        return std::pair<const PictureEntry&, const PictureEntry&>(base.entries()[i], edited.entries()[j]);
    };
    return makePack(base.entries(), edited.entries(), getPair, options);
}

ModPack MakePack(const PictureSource& base, const PictureSource& edited, const PackOptions& options) {
    const auto getPair = [&base, &edited](size_t i, size_t j) { return base.loadPair(i, edited, j); };
    return makePack(base.entries(), edited.entries(), getPair, options);
}

}  // namespace skin::pack
