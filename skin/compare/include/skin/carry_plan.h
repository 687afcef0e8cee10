#pragma once
// A three-way carry: the pictures a user changed in one skin (EDITED,
// against the BASE it was made from) applied to another skin (NEW, a
// firmware update's BASE), each converted into NEW's stored format as the
// folder import converts it. PlanCarry decides every picture without
// changing anything; the caller shows the plan; ApplyCarry replaces NEW's
// pictures through ReplacePicture.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "skin/observer.h"
#include "skin/picture_pairing.h"
#include "skin/picture_table.h"
#include "skin/skin_diff.h"
#include "skin/skin_file.h"

namespace skin {

enum class CarryAction {
    Carry,     // EDITED changed it and NEW did not: EDITED's pixels go into NEW's picture
    Conflict,  // NEW changed it too, or EDITED's and NEW's sizes differ: NEW's stays unless preferEdited
    Unedited,  // EDITED shows BASE's pixels: NEW's stays
    InNew,     // NEW shows EDITED's pixels already
    Missing,   // a picture of BASE or EDITED with no counterpart to carry it between
    New,       // a picture of NEW that BASE does not have: it stays
};

// "carry", "conflict", "unedited", "already in NEW", "missing", "new".
const char* CarryActionName(CarryAction action);

enum class CarryWarning {
    Format,        // EDITED's picture is stored in another format than NEW's: converted
    Inexact,       // pixels NEW's stored format cannot show exactly
    Uncompressed,  // NEW's picture is compressed (RLE) and is written uncompressed
    Size,          // EDITED's size goes in, not NEW's (a conflict decided for EDITED)
    Missing,       // the picture has no counterpart: nothing is carried
};

struct CarryNote {
    CarryWarning kind;
    std::string text;
};

struct CarryRow {
    std::optional<size_t> base{};    // the picture's index in BASE
    std::optional<size_t> edited{};  // in EDITED
    std::optional<size_t> target{};  // in NEW: the entry that is replaced
    Pairing pairedBy = Pairing::Position;
    CarryAction action = CarryAction::Unedited;
    std::string reason{};  // Conflict and Missing: why; Unedited: what NEW did, when it did anything
    PictureDifference edit = PictureDifference::Identical;    // EDITED against BASE
    PictureDifference change = PictureDifference::Identical;  // NEW against BASE
    std::vector<CarryNote> warnings{};
    uint64_t inexactPixels = 0;
    // The picture goes into NEW: every Carry row, and every Conflict row
    // when EDITED is preferred. bmp is then the BMP file stored.
    bool apply = false;
    std::vector<unsigned char> bmp{};
};

struct CarryPlan {
    Pairing pairing = Pairing::Position;
    bool preferEdited = false;
    size_t pictureCount = 0;  // NEW's entries when planned
    // BASE's pictures in BASE's order (each with its EDITED and NEW
    // counterparts), then EDITED's pictures that BASE lacks, then NEW's.
    std::vector<CarryRow> rows{};

    size_t count(CarryAction action) const;
    // Rows whose picture goes into NEW.
    size_t applied() const;
    // Rows with a warning, and conflicts: what a strict carry refuses.
    size_t objections() const;
};

// The plan's counts, as every front end shows them: "2 to carry, 1 conflict,
// 40 unedited, 0 already in NEW, 0 missing, 1 new".
std::string DescribeCounts(const CarryPlan& plan);

struct CarryOptions {
    Pairing pairBy = Pairing::Position;  // BASE with EDITED, and BASE with NEW
    bool preferEdited = false;           // a conflict takes EDITED's picture instead of keeping NEW's
};

// BASE and EDITED as the carry reads them: two loaded skins, or a mod pack
// that keeps only what EDITED changed and BASE's pictures as fingerprints.
class CarrySource {
public:
    virtual ~CarrySource() = default;
    // BASE's entries in BASE's order, paired with NEW's by PairPictures: only
    // their identifiers are read, their pictures may be left empty.
    virtual const std::vector<PictureEntry>& baseEntries() const = 0;
    // BASE's pictures paired with EDITED's, as PairPictures pairs them in its
    // order; a source may leave out pairs whose pictures show the same pixels.
    virtual const std::vector<PicturePair>& editedPairs() const = 0;
    // How EDITED's picture of a pair with both differs from BASE's.
    virtual PictureDifference edit(const PicturePair& pair) const = 0;
    // How target differs from BASE's picture base, as ComparePictures says.
    virtual PictureDifference change(size_t base, const PictureEntry& target) const = 0;
    // EDITED's picture of a pair whose pixels differ from BASE's.
    virtual const PictureEntry& editedEntry(size_t edited) const = 0;
};

// Plans the carry of what source's EDITED changed against its BASE into
// target (loaded completely, else std::invalid_argument): a row for each of
// source's pairs, then NEW's pictures that BASE lacks. Reports the progress
// range (BASE's pictures) and, after each pair, its BASE index.
CarryPlan PlanCarry(const CarrySource& source, const SkinDocument& target, const CarryOptions& options = {},
                    SkinObserver& observer = silentObserver());

// The same against a skin read picture by picture: NEW's pictures are read
// one at a time, each only for its row.
CarryPlan PlanCarry(const CarrySource& source, const PictureSource& target, const CarryOptions& options = {},
                    SkinObserver& observer = silentObserver());

// Plans the carry of what edited changed against base into target. Each of
// the three must have loaded completely (else std::invalid_argument). A
// picture counts as changed when its pixels differ (DiffSkins' pixels,
// format and size); a new encoding of the same pixels is no change. Reports
// the progress range (BASE's pictures) and, after each, its index.
CarryPlan PlanCarry(const SkinDocument& base, const SkinDocument& edited, const SkinDocument& target,
                    const CarryOptions& options = {}, SkinObserver& observer = silentObserver());

// The same for three skins read picture by picture (SkinFile): a row holds
// at most its three pictures, and each picture is read once. The pictures
// fail as loadEntry fails them.
CarryPlan PlanCarry(const PictureSource& base, const PictureSource& edited, const PictureSource& target,
                    const CarryOptions& options = {}, SkinObserver& observer = silentObserver());

// Writes to out what ApplyCarry and SaveDocument(doc, out) write for target
// loaded: target's file copied (CopySkin) with the BMP bytes of the rows that
// apply in their entries' places, without holding target's pictures. Raises
// "The skin file has changed since it was opened; it cannot be saved." when
// target's file changed in any byte since it was opened, and
// std::invalid_argument when the plan was made for a skin with another
// number of pictures. Returns the number of pictures replaced.
size_t WriteCarry(const SkinFile& target, const CarryPlan& plan, const std::string& out,
                  SkinObserver& observer = silentObserver());

// Replaces the entries of target whose rows apply by their BMP bytes through
// ReplacePicture. Raises std::invalid_argument when the plan was made for a
// skin with another number of pictures. Returns the number replaced.
size_t ApplyCarry(SkinDocument& target, const CarryPlan& plan, SkinObserver& observer = silentObserver());

}  // namespace skin
