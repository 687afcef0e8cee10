#pragma once
// A mod pack: what an edited skin (EDITED) changed against the skin it was
// made from (BASE), without either skin. It keeps EDITED's stored BMP of
// every picture whose pixels EDITED changed, BASE's pictures as fingerprints
// (what the carry needs to judge another skin's picture against BASE), BASE's
// identifiers (to pair BASE's pictures with another skin's as the carry
// pairs them) and the pictures one skin has and the other lacks. Applying it
// to a skin plans and writes what `carry BASE EDITED SKIN` would (PlanPackCarry).
// docs/mod-packs.md describes the file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "skin/picture_fingerprint.h"
#include "skin/picture_pairing.h"
#include "skin/picture_table.h"
#include "skin/skin_diff.h"
#include "skin/skin_file.h"

namespace skin::pack {

inline constexpr int kFormatVersion = 1;
inline constexpr const char* kFormatName = "zorm-skin-mod-pack";
inline constexpr const char* kManifestName = "manifest.json";
// What a pack may hold. A reader refuses more before reading it.
inline constexpr uint64_t kMaxManifestBytes = uint64_t{1} << 20;
inline constexpr size_t kMaxPackPictures = kMaxPictures;         // the manifest's pictures, and BASE's
inline constexpr uint64_t kMaxEntryBytes = uint64_t{256} << 20;  // one picture's BMP
inline constexpr uint64_t kMaxPackBytes = uint64_t{4} << 30;     // every entry together, as a skin holds at most

// One row of the pack: a pair of BASE's and EDITED's pictures whose pixels
// differ, or a picture of one that has no counterpart in the other.
struct PackedPicture {
    std::optional<size_t> base;    // BASE's index
    std::optional<size_t> edited;  // EDITED's index
    Pairing pairedBy = Pairing::Position;
    // Both present: how EDITED's picture differs from BASE's (Pixels,
    // Format or Size), BASE's fingerprint, and EDITED's stored BMP.
    PictureDifference edit = PictureDifference::Identical;
    PictureFingerprint baseFingerprint{};
    std::string entry{};               // the ZIP entry holding the BMP: "pictures/Img-N.bmp", N EDITED's position
    std::vector<unsigned char> bmp{};  // EDITED's stored BMP bytes
    uint64_t storedLength = 0;         // bmp's length, as the manifest records it
    PictureEntry editedEntry{};        // bmp decoded as the load decodes a stored picture (read packs)
    std::string sha256{};              // of bmp
};

struct ModPack {
    std::string note;
    Pairing pairing = Pairing::Position;
    std::vector<PictureId> baseIdentifiers;  // every picture of BASE, in BASE's order
    std::vector<PackedPicture> pictures;     // in the carry's order: BASE's, then EDITED's that BASE lacks

    size_t packedCount() const;  // rows with a BMP
};

struct PackOptions {
    std::string note{};
    Pairing pairBy = Pairing::Position;
};

// The pack of what edited changed against base (both loaded completely, else
// std::invalid_argument). Empty of pictures when EDITED shows BASE's pixels
// throughout: the caller decides what that means.
ModPack MakePack(const SkinDocument& base, const SkinDocument& edited, const PackOptions& options = {});
// The same for two skins read picture by picture (SkinFile): a pair's two
// pictures are held while they are compared, and each is read once; the
// pack keeps the BMP bytes of the pictures it packs.
ModPack MakePack(const PictureSource& base, const PictureSource& edited, const PackOptions& options = {});

}  // namespace skin::pack
