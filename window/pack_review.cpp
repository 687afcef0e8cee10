// File > Apply Mod Pack...'s plan in the import dialog: the carry's rows of
// a mod pack against the open skin, the pictures going in as the after
// thumbnails, and the rows the user checks as the plan to apply.

#include <exception>
#include <stdexcept>

#include "skin/diff_picture.h"
#include "skin/keep_format.h"
#include "skin/picture_table.h"
#include "skin/pixel_diff.h"
#include "skin/rgba_picture.h"
#include "window/import_review.h"
#include "window/texts.h"

namespace window {

ImportReview::ImportReview(std::string packPath, skin::CarryPlan plan, skin::CarryPlan preferred,
                           const skin::SkinDocument* doc)
    : folder_(std::move(packPath)), doc_(doc), pack_(true), carry_(std::move(plan)), preferred_(std::move(preferred)) {
    // Both plans are of one pack against one skin: the same rows in the same order.
    if (carry_.rows.size() != preferred_.rows.size())
        throw std::invalid_argument("a mod pack's plans differ in their rows");
    fillPack();
}

std::string_view ImportReview::caption() const { return pack_ ? text::kApplyPackTitle : text::kImportCaption; }

skin::CarryPlan ImportReview::chosenCarry() const {
    skin::CarryPlan chosen = preferred_;
    for (size_t i = 0; i < chosen.rows.size(); ++i) chosen.rows[i].apply = chosen.rows[i].apply && rows_[i].checked;
    return chosen;
}

void ImportReview::fillPack() {
    rows_.clear();
    for (size_t i = 0; i < carry_.rows.size(); ++i) {
        const skin::CarryRow& planned = carry_.rows[i];
        const skin::CarryRow& preferred = preferred_.rows[i];
        Row row;
        // The skin's picture, or the pack's when the skin has no counterpart.
        if (planned.target) row.picture = skin::DisplayName(*planned.target);
        else if (planned.edited) row.picture = skin::DisplayName(*planned.edited);
        else if (planned.base) row.picture = skin::DisplayName(*planned.base);
        if (planned.edited) row.file = skin::DisplayName(*planned.edited) + ".bmp";
        row.action = skin::CarryActionName(planned.action);
        std::string notes = planned.reason;
        // The notes of the pack's picture going in; a conflict's reason names
        // the sizes already.
        for (const skin::CarryNote& note : preferred.warnings) {
            if (note.kind == skin::CarryWarning::Size && planned.action == skin::CarryAction::Conflict) continue;
            notes += (notes.empty() ? "" : "; ") + note.text;
        }
        row.notes = notes;
        const bool canGoIn = preferred.apply && preferred.target && !preferred.bmp.empty();
        row.checkable = canGoIn;
        row.checked = canGoIn && planned.action == skin::CarryAction::Carry;
        row.marked = !preferred.warnings.empty() || planned.action == skin::CarryAction::Conflict;
        row.hasFile = canGoIn;
        row.inexactPixels = preferred.inexactPixels;
        rows_.push_back(std::move(row));
    }
    summary_ = skin::DescribeCounts(carry_) + ".";
    if (carry_.count(skin::CarryAction::Conflict) != 0) summary_ += " " + std::string(text::kPackConflictNote);
    canApply_ = true;
}

SideBySide ImportReview::packSideBySide(size_t row) const {
    SideBySide shown;
    const skin::CarryRow& planned = preferred_.rows[row];
    shown.caption = rows_[row].picture + ": " + rows_[row].file;
    if (!rows_[row].hasFile) {
        shown.description = rows_[row].notes;
        return shown;
    }
    try {
        // The skin's picture now, and the pack's as it would be stored in its place.
        const skin::RgbaPicture before = skin::ToRgba(storedPicture(row));
        const skin::Bitmap stored = skin::Bitmap::decode(planned.bmp);
        const skin::RgbaPicture after = skin::ToRgba(stored);
        shown.panels = rows_[row].picture + " " + std::string(text::kInSkin) + " | " + rows_[row].file + " " +
                       std::string(text::kAsStored) + " (" + skin::DescribePixelFormat(stored) + ") | " +
                       std::string(text::kChangedPixels);
        uint64_t changed = 0;
        if (before.width == after.width && before.height == after.height)
            changed = skin::DiffPixels(before, after).changed;
        shown.description = std::to_string(changed) + " " + std::string(text::kChangedPixels);
        shown.picture = skin::DiffPicture(before, after);
        if (!shown.picture) shown.description += ". " + std::string(text::kSideBySideTooLarge);
    } catch (const std::exception& failure) {
        shown.description = failure.what();
    }
    return shown;
}

}  // namespace window
