#include "skin_pack/mod_pack.h"

#include <algorithm>
#include <stdexcept>

#include "skin_pack/sha256.h"

namespace skin::pack {

namespace {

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

size_t ModPack::packedCount() const {
    return static_cast<size_t>(
        std::count_if(pictures.begin(), pictures.end(), [](const PackedPicture& p) { return !p.entry.empty(); }));
}

namespace {

// The pack of the pairs of base's and edited's entries, each picture got
// (from a document, or read from a file) only for its pair.
template <class GetBase, class GetEdited>
ModPack makePack(const std::vector<PictureEntry>& base, const std::vector<PictureEntry>& edited, GetBase getBase,
                 GetEdited getEdited, const PackOptions& options) {
    ModPack pack;
    pack.note = options.note;
    pack.pairing = options.pairBy;
    for (const PictureEntry& e : base) pack.baseIdentifiers.push_back(e.identifier);
    std::vector<PackedPicture> onlyInEdited;
    for (const PicturePair& pair : PairPictures(base, edited, options.pairBy)) {
        PackedPicture row{.base = pair.a, .edited = pair.b, .pairedBy = pair.pairedBy};
        if (pair.a && pair.b) {
            const auto& b = getBase(*pair.a);
            const auto& e = getEdited(*pair.b);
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
    const auto getBase = [&base](size_t i) -> const PictureEntry& { return base.entries()[i]; };
    const auto getEdited = [&edited](size_t i) -> const PictureEntry& { return edited.entries()[i]; };
    return makePack(base.entries(), edited.entries(), getBase, getEdited, options);
}

ModPack MakePack(const PictureSource& base, const PictureSource& edited, const PackOptions& options) {
    const auto getBase = [&base](size_t i) { return base.loadEntry(i); };
    const auto getEdited = [&edited](size_t i) { return edited.loadEntry(i); };
    return makePack(base.entries(), edited.entries(), getBase, getEdited, options);
}

}  // namespace skin::pack
