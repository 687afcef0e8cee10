/*
 * Sorts every picture of three skins into a CarryAction and, for the rows that go into NEW,
 * prepares the BMP bytes while planning, so that applying a plan only has to replace entries. The
 * PlanCarry overloads supply a CarrySource and a way to get NEW's pictures, and meet in the
 * planCarry template. It goes through the source's pairs one by one, leaving the three-way
 * decision to decide and the format change to convert. The finished plan goes to ApplyCarry for a
 * loaded skin or to WriteCarry for a copy of a file; both compare the recorded entry count before
 * replacing anything.
 */
#include "skin/carry_plan.h"

#include <algorithm>
#include <stdexcept>

#include "skin/byte_stream.h"
#include "skin/keep_format.h"
#include "skin/replace_picture.h"
#include "skin/rgba_picture.h"
#include "skin/skin_copy.h"

namespace skin {

namespace {

// Size and Format count as changed pixels too. Any other result, such as a new encoding of the
// same pixels, is treated as no edit.
bool pixelsDiffer(PictureDifference d) {
    return d == PictureDifference::Pixels || d == PictureDifference::Format || d == PictureDifference::Size;
}

std::string sizeOf(const Bitmap& p) { return std::to_string(p.width()) + " x " + std::to_string(p.height()); }

bool sameSize(const Bitmap& a, const Bitmap& b) { return a.width() == b.width() && a.height() == b.height(); }

std::vector<unsigned char> encodingOf(const Bitmap& picture) {
    MemoryStream out;
    picture.encode(out);
    return out.take();
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a note kind is added.
CarryWarning carryWarning(KeptFormatNoteKind kind) {
    switch (kind) {
    case KeptFormatNoteKind::Format: return CarryWarning::Format;
    case KeptFormatNoteKind::Inexact: return CarryWarning::Inexact;
    case KeptFormatNoteKind::Uncompressed: return CarryWarning::Uncompressed;
    }
    throw std::logic_error("a kept-format note of no known kind");
}

// PlanCarry calls this on loaded skins before planCarry starts, so a skin in any other state ends
// in an exception and not in a plan.
void requireLoaded(const SkinDocument& doc) {
    if (doc.state() != LoadState::Loaded)
        throw std::invalid_argument("only a skin that loaded completely can take part in a carry");
}

// EDITED's picture in NEW's stored format, with what the conversion could
// not keep.
void convert(CarryRow& row, const Bitmap& from, const Bitmap& stored) {
    // Sizes differ here only with preferEdited: decide makes a size mismatch a Conflict, and a
    // Conflict is converted only then.
    if (!sameSize(from, stored)) {
        row.warnings.push_back({CarryWarning::Size, "size " + sizeOf(from) + ", stored " + sizeOf(stored) + " in NEW"});
    }
    // Either picture empty leaves no format to keep, or nothing to keep it for.
    if (from.empty() || stored.empty()) {
        // The row still applies, so bmp must be filled before returning; inexactPixels keeps its 0
        // because no pixel is converted.
        row.bmp = encodingOf(from);
        row.warnings.push_back({CarryWarning::Format, "no stored format to keep; stored as in EDITED"});
        return;
    }
    // The format comes from NEW's picture, the pixels from EDITED's.
    KeptFormat kept = EncodeInStoredFormat(stored, ToRgba(from));
    for (KeptFormatNote& note : DescribeKeptFormat(&from, stored, kept, {.source = "EDITED", .stored = "NEW"}))
        row.warnings.push_back({carryWarning(note.kind), std::move(note.text)});
    row.inexactPixels = kept.inexactPixels;
    // The bytes are moved out last, because DescribeKeptFormat above still takes kept as a whole.
    row.bmp = std::move(kept.bmp);
}

// A picture of BASE found in EDITED and in NEW.
void decide(CarryRow& row, const CarrySource& source, const PicturePair& pair, const PictureEntry& target,
            bool preferEdited) {
    // Both differences are recorded before any branch, so even an Unedited row tells what NEW did.
    // The pair must have both sides, as they are dereferenced unchecked.
    row.edit = source.edit(pair);
    row.change = source.change(*pair.a, target);
    const bool changedInNew = pixelsDiffer(row.change);
    if (!pixelsDiffer(row.edit)) {
        row.action = CarryAction::Unedited;
        if (changedInNew) row.reason = std::string("changed in NEW (") + DifferenceName(row.change) + ")";
        return;
    }
    const PictureEntry& edited = source.editedEntry(*pair.b);
    // Tested before the conflict: when NEW already made the same change, changedInNew is true as
    // well and the row would otherwise end as a Conflict.
    if (!pixelsDiffer(ComparePictures(edited, target).kind)) {
        row.action = CarryAction::InNew;
        return;
    }
    if (changedInNew) row.reason = "changed in NEW too";
    if (!sameSize(edited.picture, target.picture)) {
        row.reason += (row.reason.empty() ? "" : "; ") + std::string("size ") + sizeOf(edited.picture) +
                      " in EDITED, " + sizeOf(target.picture) + " in NEW";
    }
    // The reason doubles as the conflict test, so nothing may be written to it earlier for a row
    // that should be carried. A full one reads "changed in NEW too; size 20 x 10 in EDITED, 24 x
    // 10 in NEW; NEW's kept".
    row.action = row.reason.empty() ? CarryAction::Carry : CarryAction::Conflict;
    row.apply = row.action == CarryAction::Carry || preferEdited;
    if (row.action == CarryAction::Conflict) row.reason += preferEdited ? "; EDITED's used" : "; NEW's kept";
    // Only rows that apply pay for a conversion; a Conflict that keeps NEW's picture has an empty
    // bmp.
    if (row.apply) convert(row, edited.picture, target.picture);
}

// BASE and EDITED as two loaded skins.
class SkinsCarrySource final : public CarrySource {
public:
    SkinsCarrySource(const SkinDocument& base, const SkinDocument& edited, Pairing pairing)
        : base_(base), edited_(edited), pairs_(PairPictures(base.entries(), edited.entries(), pairing)) {}

    const std::vector<PictureEntry>& baseEntries() const override { return base_.entries(); }
    const std::vector<PicturePair>& editedPairs() const override { return pairs_; }
    // Needs a pair with both sides; planCarry calls it only after checking pair.b and skipping
    // pairs without a BASE side.
    PictureDifference edit(const PicturePair& pair) const override {
        return ComparePictures(base_.entries()[*pair.a], edited_.entries()[*pair.b]).kind;
    }
    PictureDifference change(size_t base, const PictureEntry& target) const override {
        return ComparePictures(base_.entries()[base], target).kind;
    }
    const PictureEntry& editedEntry(size_t edited) const override { return edited_.entries()[edited]; }

private:
    // Both skins are held by reference and must outlive this source.
    const SkinDocument& base_;
    const SkinDocument& edited_;
    std::vector<PicturePair> pairs_;
};

// BASE and EDITED read picture by picture. A row asks for BASE's picture
// twice (the edit, NEW's change) and EDITED's twice (the edit, the carried
// picture): the last of each is kept, so each is read once, and a row holds
// no more than its three pictures.
class FilesCarrySource final : public CarrySource {
public:
    // Pairing works from the entry lists; the pictures to compare are loaded later, by edit,
    // change and editedEntry.
    FilesCarrySource(const PictureSource& base, const PictureSource& edited, Pairing pairing)
        : base_(base), edited_(edited), pairs_(PairPictures(base.entries(), edited.entries(), pairing)) {}

    const std::vector<PictureEntry>& baseEntries() const override { return base_.entries(); }
    const std::vector<PicturePair>& editedPairs() const override { return pairs_; }
    PictureDifference edit(const PicturePair& pair) const override {
        // If either picture is not the one held, both are read again, since loadPair reads the two
        // together.
        if (!isHeld(baseHeld_, *pair.a) || !isHeld(editedHeld_, *pair.b)) {
            // Read side by side: a picture EDITED left as it was is not held twice.
            baseHeld_.entry.reset();
            // Both slots are emptied before the read, so the previous row's pictures are released
            // first, and a read that throws leaves no stale picture behind.
            editedHeld_.entry.reset();
            auto [base, edited] = base_.loadPair(*pair.a, edited_, *pair.b);
            baseHeld_ = {*pair.a, std::move(base)};
            editedHeld_ = {*pair.b, std::move(edited)};
        }
        return ComparePictures(*baseHeld_.entry, *editedHeld_.entry).kind;
    }
    PictureDifference change(size_t base, const PictureEntry& target) const override {
        return ComparePictures(baseEntry(base), target).kind;
    }
    // The reference points into editedHeld_ and lasts until a call loads another EDITED picture.
    // decide makes no such call between taking it and converting.
    const PictureEntry& editedEntry(size_t edited) const override { return held(edited_, edited, editedHeld_); }

private:
    struct Held {
        size_t index = 0;
        std::optional<PictureEntry> entry;
    };
    // The index alone is not enough: it is 0 in an empty slot too, which would pass for picture 0.
    static bool isHeld(const Held& last, size_t index) { return last.entry && last.index == index; }
    static const PictureEntry& held(const PictureSource& skin, size_t index, Held& last) {
        if (!isHeld(last, index)) {
            last.entry.reset();  // let the last picture go before the next is read
            last.entry = skin.loadEntry(index);
            last.index = index;
        }
        return *last.entry;
    }
    const PictureEntry& baseEntry(size_t base) const { return held(base_, base, baseHeld_); }

    const PictureSource& base_;
    const PictureSource& edited_;
    std::vector<PicturePair> pairs_;
    // Mutable because the const interface fills these slots on demand; calls on one source must
    // therefore not run at the same time.
    mutable Held baseHeld_;
    mutable Held editedHeld_;
};

// The text goes into a warning as well as the reason, which is what makes objections count the
// row. apply stays false.
void missing(CarryRow& row, const std::string& why) {
    row.action = CarryAction::Missing;
    row.reason = why;
    row.warnings.push_back({CarryWarning::Missing, why});
}

}  // namespace

const char* CarryActionName(CarryAction action) {
    switch (action) {
    case CarryAction::Carry: return "carry";
    case CarryAction::Conflict: return "conflict";
    case CarryAction::Unedited: return "unedited";
    case CarryAction::InNew: return "already in NEW";
    case CarryAction::Missing: return "missing";
    case CarryAction::New: return "new";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "?";
}

// Only "conflict" has a singular form: 1 gives "1 conflict", 0 and 2 give "0 conflicts" and "2
// conflicts".
std::string DescribeCounts(const CarryPlan& plan) {
    const size_t conflicts = plan.count(CarryAction::Conflict);
    return std::to_string(plan.count(CarryAction::Carry)) + " to carry, " + std::to_string(conflicts) +
           (conflicts == 1 ? " conflict, " : " conflicts, ") + std::to_string(plan.count(CarryAction::Unedited)) +
           " unedited, " + std::to_string(plan.count(CarryAction::InNew)) + " already in NEW, " +
           std::to_string(plan.count(CarryAction::Missing)) + " missing, " +
           std::to_string(plan.count(CarryAction::New)) + " new";
}

size_t CarryPlan::count(CarryAction action) const {
    return static_cast<size_t>(
        std::count_if(rows.begin(), rows.end(), [action](const CarryRow& r) { return r.action == action; }));
}

size_t CarryPlan::applied() const {
    return static_cast<size_t>(std::count_if(rows.begin(), rows.end(), [](const CarryRow& r) { return r.apply; }));
}

// Each row counts once, so a Conflict that also has a size and a format warning adds 1, not 3.
size_t CarryPlan::objections() const {
    return static_cast<size_t>(std::count_if(rows.begin(), rows.end(), [](const CarryRow& r) {
        return r.action == CarryAction::Conflict || !r.warnings.empty();
    }));
}

namespace {

// The plan against NEW's entries, each of NEW's pictures got (from a
// document, or read from a file) only for its row.
template <class GetTarget>
CarryPlan planCarry(const CarrySource& source, const std::vector<PictureEntry>& targetEntries, GetTarget getTarget,
                    const CarryOptions& options, SkinObserver& observer) {
    const std::vector<PictureEntry>& baseEntries = source.baseEntries();
    CarryPlan plan;
    plan.pairing = options.pairBy;
    plan.preferEdited = options.preferEdited;
    plan.pictureCount = targetEntries.size();

    // Where each picture of BASE is in NEW.
    std::vector<std::optional<PicturePair>> inNew(baseEntries.size());
    // Held back until BASE's rows are in, to keep the row order that CarryPlan documents.
    std::vector<CarryRow> onlyInNew;
    for (const PicturePair& pair : PairPictures(baseEntries, targetEntries, options.pairBy)) {
        // A pair is kept here even when NEW has no counterpart; its b is then empty, and so is the
        // row's target later.
        if (pair.a) {
            inNew[*pair.a] = pair;
        } else {
            CarryRow row{.target = pair.b, .pairedBy = pair.pairedBy, .action = CarryAction::New};
            row.reason = "not in BASE";
            onlyInNew.push_back(std::move(row));
        }
    }

    observer.progressRange(0, static_cast<int>(baseEntries.size()), 0);
    std::vector<CarryRow> onlyInEdited;
    for (const PicturePair& pair : source.editedPairs()) {
        CarryRow row{.base = pair.a, .edited = pair.b, .pairedBy = pair.pairedBy};
        if (!pair.a) {
            // NEW is not searched for such a picture, since NEW is paired with BASE only. If NEW
            // has it too, that one gets a New row of its own.
            missing(row, "not in BASE");
            onlyInEdited.push_back(std::move(row));
            continue;
        }
        const size_t b = *pair.a;
        if (inNew[b]) {
            row.target = inNew[b]->b;
            // The row reports the weaker of its two pairings: if either the EDITED or the NEW
            // counterpart was matched by position, the whole row says Position.
            if (inNew[b]->pairedBy == Pairing::Position) row.pairedBy = Pairing::Position;
        }
        if (!pair.b) {
            missing(row, "not in EDITED");
        } else if (!row.target) {
            // With no picture in NEW, the edit only decides whether something is lost: a changed
            // picture becomes Missing with a warning, an unchanged one stays Unedited without one.
            row.edit = source.edit(pair);
            if (pixelsDiffer(row.edit)) {
                missing(row, "changed in EDITED, not in NEW");
            } else {
                row.action = CarryAction::Unedited;
                row.reason = "not in NEW";
            }
        } else {
            // The const reference serves both getters: it binds to a loaded document's entry, or
            // extends the life of a picture just read from a file to the end of this block, after
            // decide is done with it.
            const auto& target = getTarget(*row.target);
            decide(row, source, pair, target, options.preferEdited);
        }
        plan.rows.push_back(std::move(row));
        observer.progressPosition(static_cast<int>(b));
    }
    for (CarryRow& row : onlyInEdited) plan.rows.push_back(std::move(row));
    for (CarryRow& row : onlyInNew) plan.rows.push_back(std::move(row));
    return plan;
}

}  // namespace

CarryPlan PlanCarry(const CarrySource& source, const SkinDocument& target, const CarryOptions& options,
                    SkinObserver& observer) {
    requireLoaded(target);
    // The return type is spelled out because a deduced one would be a value and copy the entry for
    // each row.
    const auto get = [&target](size_t i) -> const PictureEntry& { return target.entries()[i]; };
    return planCarry(source, target.entries(), get, options, observer);
}

CarryPlan PlanCarry(const CarrySource& source, const PictureSource& target, const CarryOptions& options,
                    SkinObserver& observer) {
    // Returns by value on purpose: planCarry owns the picture for its row and drops it before the
    // next is read.
    const auto get = [&target](size_t i) { return target.loadEntry(i); };
    return planCarry(source, target.entries(), get, options, observer);
}

CarryPlan PlanCarry(const PictureSource& base, const PictureSource& edited, const PictureSource& target,
                    const CarryOptions& options, SkinObserver& observer) {
    const FilesCarrySource source(base, edited, options.pairBy);
    return PlanCarry(source, target, options, observer);
}

CarryPlan PlanCarry(const SkinDocument& base, const SkinDocument& edited, const SkinDocument& target,
                    const CarryOptions& options, SkinObserver& observer) {
    requireLoaded(base);
    requireLoaded(edited);
    // The overload called below checks target again; checking here makes it fail before BASE and
    // EDITED are paired.
    requireLoaded(target);
    const SkinsCarrySource source(base, edited, options.pairBy);
    return PlanCarry(source, target, options, observer);
}

size_t ApplyCarry(SkinDocument& target, const CarryPlan& plan, SkinObserver& observer) {
    // The count is all that is compared, so the caller must pass the very skin the plan was made
    // against.
    if (plan.pictureCount != target.entries().size())
        throw std::invalid_argument("the carry was planned for another skin");
    observer.progressRange(0, static_cast<int>(plan.applied()), 0);
    size_t done = 0;
    for (const CarryRow& row : plan.rows) {
        if (!row.apply || !row.target) continue;
        // There is no rollback: if this throws, the rows before it stay replaced.
        ReplacePicture(target, *row.target, row.bmp);
        // Positions run from 0, so three applied rows report 0, 1 and 2, and the function returns
        // 3.
        observer.progressPosition(static_cast<int>(done++));
    }
    return done;
}

size_t WriteCarry(const SkinFile& target, const CarryPlan& plan, const std::string& out, SkinObserver& observer) {
    size_t carried = 0;
    // CopySkin calls this with the skin as it reads it, so the checks run against that and not
    // against an earlier walk. The count leaves through carried, captured by reference.
    const ReplacementsFor replacements = [&](const StoredSkin& stored) {
        // The file copied must be the file planned against: NEW's entries
        // as walked, not changed in any byte since.
        target.requireUnchanged();
        if (plan.pictureCount != stored.entries().size())
            throw std::invalid_argument("the carry was planned for another skin");
        std::vector<PictureReplacement> pictures;
        for (const CarryRow& row : plan.rows) {
            if (row.apply && row.target) pictures.push_back(ReadReplacement(*row.target, row.bmp));
        }
        carried = pictures.size();
        return pictures;
    };
    if (CopySkin(target.path(), out, replacements, observer).result != LoadResult::Loaded) {
        // Asked first so that a changed file is reported as such; the logic_error remains for a
        // file that is still the same.
        target.requireUnchanged();  // the file gone, or grown past its pictures, since the walk
        throw std::logic_error("a skin that opened could not be copied");
    }
    return carried;
}

}  // namespace skin
