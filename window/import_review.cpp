#include "window/import_review.h"

#include <exception>

#include "skin/picture_table.h"
#include "skin/utf8_path.h"

namespace window {

ImportReview::ImportReview(std::string folder, Planner planner)
    : folder_(std::move(folder)), planner_(std::move(planner)) {
    plan_ = planner_(keepFormat_);
    fill();
}

void ImportReview::setKeepFormat(bool keep) {
    keepFormat_ = keep;
    try {
        plan_ = planner_(keepFormat_);
    } catch (const std::exception& failure) {
        // Inside the dialog no failure may pass: it is shown there instead.
        plan_ = skin::ImportPlan{};
        fill();
        summary_ = failure.what();
        canApply_ = false;
        return;
    }
    canApply_ = true;
    fill();
}

void ImportReview::setChecked(size_t row, bool checked) {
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
        row.file =
            planned.file.empty() ? std::string() : skin::Utf8FromPath(skin::PathFromUtf8(planned.file).filename());
        row.action = skin::ActionName(planned.action);
        std::string notes = planned.reason;
        for (const skin::ImportNote& note : planned.warnings) notes += (notes.empty() ? "" : "; ") + note.text;
        row.notes = notes;
        row.checkable =
            planned.action == skin::ImportAction::Replace || planned.action == skin::ImportAction::Unchanged;
        row.checked = planned.action == skin::ImportAction::Replace;
        row.marked = !planned.warnings.empty() || planned.action == skin::ImportAction::Refused;
        rows_.push_back(std::move(row));
    }
    std::string ignored;
    for (const skin::IgnoredFile& file : plan_.ignored)
        ignored += (ignored.empty() ? "" : ", ") + skin::DescribeIgnored(file);
    summary_ = std::to_string(plan_.count(skin::ImportAction::Replace)) + " to replace, " +
               std::to_string(plan_.count(skin::ImportAction::Unchanged)) + " unchanged, " +
               std::to_string(plan_.count(skin::ImportAction::Refused)) + " refused, " +
               std::to_string(plan_.count(skin::ImportAction::NoFile)) + " without a file.";
    if (!ignored.empty()) summary_ += " Ignored: " + ignored;
}

}  // namespace window
