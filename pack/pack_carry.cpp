/*
 * Presents a pack to PlanCarry as a CarrySource, so that the carry can plan without BASE or EDITED
 * at hand. Both PlanPackCarry forms check the pairing, build the source for the one call and pass
 * it on with the target. The source keeps pointers into the pack's rows, so the pack must stay in
 * place and unchanged while the plan is made.
 */
#include "skin_pack/pack_carry.h"

#include <map>
#include <stdexcept>

#include "skin_pack/sha256.h"

namespace skin::pack {

namespace {

// BASE as the pack keeps it: identifiers in order, fingerprints of the
// pictures EDITED changed; EDITED as the pack's pictures.
class PackCarrySource final : public CarrySource {
public:
    explicit PackCarrySource(const ModPack& pack) {
        for (const PictureId& id : pack.baseIdentifiers) {
            // Only the identifier is known here; the entry's other fields keep their defaults.
            PictureEntry entry;
            entry.identifier = id;
            baseEntries_.push_back(std::move(entry));
        }
        for (const PackedPicture& p : pack.pictures) {
            pairs_.push_back({p.base, p.edited, p.pairedBy});
            // A row with one side has no edit or fingerprint to offer, so looking it up by index
            // raises std::out_of_range.
            if (p.base && p.edited) {
                byBase_[*p.base] = &p;
                byEdited_[*p.edited] = &p;
            }
        }
    }

    const std::vector<PictureEntry>& baseEntries() const override { return baseEntries_; }
    const std::vector<PicturePair>& editedPairs() const override { return pairs_; }
    PictureDifference edit(const PicturePair& pair) const override { return byBase_.at(*pair.a)->edit; }
    // The target is hashed with the same Sha256Hex that MakePack used, since digests of two
    // different functions could not be compared.
    PictureDifference change(size_t base, const PictureEntry& target) const override {
        return CompareFingerprints(byBase_.at(base)->baseFingerprint, FingerprintOf(target, Sha256Hex));
    }
    // MakePack leaves editedEntry empty; it is filled when a pack is read, so plan from a pack
    // that was read.
    const PictureEntry& editedEntry(size_t edited) const override { return byEdited_.at(edited)->editedEntry; }

private:
    std::vector<PictureEntry> baseEntries_;
    std::vector<PicturePair> pairs_;
    std::map<size_t, const PackedPicture*> byBase_;
    std::map<size_t, const PackedPicture*> byEdited_;
};

}  // namespace

CarryPlan PlanPackCarry(const ModPack& pack, const SkinDocument& target, const CarryOptions& options,
                        SkinObserver& observer) {
    if (options.pairBy != pack.pairing) throw std::invalid_argument("the pack was paired otherwise");
    const PackCarrySource source(pack);
    return PlanCarry(source, target, options, observer);
}

CarryPlan PlanPackCarry(const ModPack& pack, const PictureSource& target, const CarryOptions& options,
                        SkinObserver& observer) {
    if (options.pairBy != pack.pairing) throw std::invalid_argument("the pack was paired otherwise");
    const PackCarrySource source(pack);
    return PlanCarry(source, target, options, observer);
}

}  // namespace skin::pack
