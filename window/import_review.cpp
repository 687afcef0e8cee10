/*
 * Turns an import plan into the rows, check marks and summary that a dialog shows. The planner's
 * result goes into plan_, and fill() rebuilds rows_ and summary_ from it, so row i describes
 * plan_.rows[i]. Changing the format plans again and discards the user's check marks. The picture
 * methods take a row index and look back into the plan, or into the carry plans when pack_ is set.
 */
#include "window/import_review.h"

#include <exception>
#include <optional>

#include "skin/diff_picture.h"
#include "skin/keep_format.h"
#include "skin/picture_table.h"
#include "skin/pixel_diff.h"
#include "skin/rgba_picture.h"
#include "skin/utf8_path.h"
#include "skin_png/png_codec.h"
#include "window/texts.h"

namespace window {

namespace {
std::string str(std::string_view text) { return std::string(text); }
}  // namespace

ImportReview::ImportReview(std::string folder, Planner planner, const skin::SkinDocument* doc)
    : folder_(std::move(folder)), planner_(std::move(planner)), doc_(doc) {
    // Calls the member, since the parameter has been moved from. keepFormat_ is still its default,
    // true.
    plan_ = planner_(keepFormat_);
    fill();
}

void ImportReview::setKeepFormat(bool keep) {
    if (pack_) return;  // a pack keeps the skin's formats always
    // Kept even when planning fails below, so keepFormat() reports the user's last choice.
    keepFormat_ = keep;
    try {
        plan_ = planner_(keepFormat_);
    } catch (const std::exception& failure) {
        // Inside the dialog no failure may pass: it is shown there instead.
        plan_ = skin::ImportPlan{};
        // Must come before the summary is set: fill() writes a summary of its own, which would
        // replace the failure's text. With the empty plan it also clears the rows.
        fill();
        summary_ = failure.what();
        canApply_ = false;
        return;
    }
    // An earlier failed choice may have cleared this, and a plan that succeeds makes applying
    // possible again.
    canApply_ = true;
    fill();
}

void ImportReview::setChecked(size_t row, bool checked) {
    // An index out of range or a row that is not checkable is ignored, so a refused picture can't
    // be chosen.
    if (row < rows_.size() && rows_[row].checkable) rows_[row].checked = checked;
}

std::vector<size_t> ImportReview::chosenRows() const {
    std::vector<size_t> chosen;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].checked) chosen.push_back(i);
    return chosen;
}

void ImportReview::fill() {
    rows_.clear();
    for (const skin::ImportRow& planned : plan_.rows) {
        Row row;
        row.picture = skin::DisplayName(planned.index);
        // Goes through a path to drop the folder, then back to UTF-8 for display.
        row.file =
            planned.file.empty() ? std::string() : skin::Utf8FromPath(skin::PathFromUtf8(planned.file).filename());
        row.action = skin::ActionName(planned.action);
        std::string notes = planned.reason;
        for (const skin::ImportNote& note : planned.warnings) {
            // The separator goes only between notes: a reason "r" with warnings "a" and "b" gives
            // "r; a; b", and without a reason "a; b".
            if (!notes.empty()) notes += text::kNoteSeparator;
            notes += note.text;
        }
        row.notes = notes;
        // An unchanged picture may be checked by the user but starts unchecked; only a replacement
        // starts checked.
        row.checkable =
            planned.action == skin::ImportAction::Replace || planned.action == skin::ImportAction::Unchanged;
        row.checked = planned.action == skin::ImportAction::Replace;
        row.marked = !planned.warnings.empty() || planned.action == skin::ImportAction::Refused;
        row.hasFile = !planned.bmp.empty();
        row.inexactPixels = planned.inexactPixels;
        rows_.push_back(std::move(row));
    }
    std::string ignored;
    for (const skin::IgnoredFile& file : plan_.ignored) {
        if (!ignored.empty()) ignored += text::kListSeparator;
        ignored += skin::DescribeIgnored(file);
    }
    summary_ = skin::DescribeCounts(plan_) + str(text::kSentenceEnd);
    if (!ignored.empty()) summary_ += str(text::kIgnored) + ignored;
}

const skin::Bitmap& ImportReview::storedPicture(size_t row) const {
    // Static because the method returns a reference, which must outlive the call when there is no
    // picture to show.
    static const skin::Bitmap none;
    if (!doc_ || row >= rows_.size()) return none;
    // A pack's row may have no target in the skin, which gives the empty picture.
    std::optional<size_t> target = pack_ ? carry_.rows[row].target : std::optional<size_t>(plan_.rows[row].index);
    if (!target) return none;
    const size_t index = *target;
    return index < doc_->entries().size() ? doc_->entries()[index].picture : none;
}

skin::Bitmap ImportReview::importedPicture(size_t row) const {
    // Taken from the preferred plan, so that a conflict shows the pack's picture although the plan
    // on display keeps the skin's.
    if (pack_)
        return row < rows_.size() && rows_[row].hasFile ? skin::Bitmap::decode(preferred_.rows[row].bmp)
                                                        : skin::Bitmap{};
    if (row >= plan_.rows.size() || plan_.rows[row].bmp.empty()) return {};
    return skin::Bitmap::decode(plan_.rows[row].bmp);
}

SideBySide ImportReview::sideBySide(size_t row) const {
    SideBySide shown;
    if (pack_) return row < rows_.size() ? packSideBySide(row) : shown;
    if (row >= plan_.rows.size()) return shown;
    const skin::ImportRow& planned = plan_.rows[row];
    const std::string fileName = rows_[row].file;
    shown.caption = rows_[row].picture + str(text::kDetail) + fileName;
    // Nothing would be stored, so there is nothing to compare and the row's notes serve as the
    // description.
    if (planned.bmp.empty()) {
        shown.description = rows_[row].notes;
        return shown;
    }
    // The file may have been moved or changed since planning, so reading and decoding can fail
    // here.
    try {
        // The file's own pixels, read as the plan read them.
        const std::vector<unsigned char> bytes = skin::ReadWholePictureFile(planned.file);
        const skin::RgbaPicture file =
            skin::IsPngName(planned.file) ? skinpng::DecodePng(bytes) : skin::ToRgba(skin::Bitmap::decode(bytes));
        const skin::Bitmap stored = skin::Bitmap::decode(planned.bmp);
        const skin::RgbaPicture after = skin::ToRgba(stored);
        shown.panels = fileName + str(text::kPanelSeparator) + str(text::kAsStored) + str(text::kFormatOpen) +
                       skin::DescribePixelFormat(stored) + str(text::kFormatClose) + str(text::kPanelSeparator) +
                       str(text::kInexactPixels);
        uint64_t marked = 0;
        // Pixels are compared only at equal dimensions; otherwise the count stays 0.
        if (file.width == after.width && file.height == after.height) marked = skin::DiffPixels(file, after).changed;
        shown.description = std::to_string(marked) + ' ' + str(text::kInexactPixels);
        shown.picture = skin::DiffPicture(file, after);
        // Without a picture the description still gives the count, followed by the reason nothing
        // is drawn.
        if (!shown.picture) shown.description += str(text::kSentenceEnd) + ' ' + str(text::kSideBySideTooLarge);
    } catch (const std::exception& failure) {
        shown.description = failure.what();
    }
    return shown;
}

}  // namespace window
