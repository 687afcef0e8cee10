#pragma once
// File > Import Folder's plan, as its dialog shows it: one row per picture
// with its file, action and notes, a check box per usable row (checked where
// the picture is replaced), rows with warnings marked, the summary line and
// "Keep each picture's stored format". A window's dialog shows the rows and
// tells the review what the user changes; the command applies the checked
// rows when the dialog is accepted.

#include <functional>
#include <string>
#include <vector>

#include "skin/import_plan.h"

namespace window {

class ImportReview {
public:
    // Makes the plan for the given choice of format.
    using Planner = std::function<skin::ImportPlan(bool keepFormat)>;

    struct Row {
        std::string picture;  // "Img-N"
        std::string file;     // the file's name, without its folder; empty when none
        std::string action;   // "replace", "unchanged", ...
        std::string notes;    // the reason and the warnings, "; " between them
        bool checkable = false;
        bool checked = false;
        bool marked = false;  // carries warnings, or was refused
    };

    // Plans at once with the stored format kept; a failure of this first plan
    // is the command's and passes to the caller.
    ImportReview(std::string folder, Planner planner);

    const std::string& folder() const { return folder_; }
    bool keepFormat() const { return keepFormat_; }
    // Plans again for the other choice. A failure now is shown in the summary
    // and leaves nothing to apply.
    void setKeepFormat(bool keep);

    const skin::ImportPlan& plan() const { return plan_; }
    const std::vector<Row>& rows() const { return rows_; }
    void setChecked(size_t row, bool checked);
    // Indexes of the checked rows, in order.
    std::vector<size_t> chosenRows() const;
    const std::string& summary() const { return summary_; }
    bool canApply() const { return canApply_; }

private:
    void fill();

    std::string folder_;
    Planner planner_;
    bool keepFormat_ = true;
    skin::ImportPlan plan_;
    std::vector<Row> rows_;
    std::string summary_;
    bool canApply_ = true;
};

}  // namespace window
