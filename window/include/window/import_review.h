#pragma once
// File > Import Folder's plan, as its dialog shows it: one row per picture
// with its file, action and notes, a check box per usable row (checked where
// the picture is replaced), rows with warnings marked, the summary line and
// "Keep each picture's stored format". Each row has two thumbnails, the
// stored picture (before) and the file as it will be stored (after), which a
// dialog draws when it first shows them, and opens the file beside its
// stored form with the pixels the stored format cannot show exactly marked.
// A window's dialog shows the rows and tells the review what the user
// changes; the command applies the checked rows when the dialog is accepted.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "skin/bitmap.h"
#include "skin/carry_plan.h"
#include "skin/import_plan.h"
#include "window/side_by_side.h"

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
        bool marked = false;         // carries warnings, or was refused
        bool hasFile = false;        // a file to store: the after thumbnail and the side-by-side view exist
        uint64_t inexactPixels = 0;  // pixels the stored format cannot show exactly
    };

    // Plans at once with the stored format kept; a failure of this first plan
    // is the command's and passes to the caller. doc holds the stored
    // pictures (the before thumbnails); without it they are empty.
    ImportReview(std::string folder, Planner planner, const skin::SkinDocument* doc = nullptr);
    // File > Apply Mod Pack...'s plan of the pack at packPath against doc, in
    // the carry's words: plan as gcftool apply shows it (a conflict keeps the
    // skin's picture), preferred the same plan with the pack's picture taken
    // in every conflict. A row whose picture can go in is checkable: a carry
    // checked, a conflict not. Its "file" is the pack's picture; there is no
    // choice of format, as the carry always keeps the skin's.
    ImportReview(std::string packPath, skin::CarryPlan plan, skin::CarryPlan preferred, const skin::SkinDocument* doc);

    // The folder, or the mod pack's path.
    const std::string& folder() const { return folder_; }
    bool isPack() const { return pack_; }
    // The dialog's caption, and whether it offers "Keep each picture's stored format".
    std::string_view caption() const;
    bool offersFormatChoice() const { return !pack_; }
    bool keepFormat() const { return keepFormat_; }
    // Plans again for the other choice. A failure now is shown in the summary
    // and leaves nothing to apply.
    void setKeepFormat(bool keep);

    const skin::ImportPlan& plan() const { return plan_; }
    // A pack's plan as shown, and what to apply: the preferred plan with the
    // checked rows applied and only those.
    const skin::CarryPlan& carryPlan() const { return carry_; }
    skin::CarryPlan chosenCarry() const;
    const std::vector<Row>& rows() const { return rows_; }
    void setChecked(size_t row, bool checked);
    // Indexes of the checked rows, in order.
    std::vector<size_t> chosenRows() const;
    const std::string& summary() const { return summary_; }
    bool canApply() const { return canApply_; }

    // The row's stored picture (the before thumbnail); empty without one.
    const skin::Bitmap& storedPicture(size_t row) const;
    // The row's file as it will be stored (the after thumbnail), decoded when
    // asked for; empty for a row without a file.
    skin::Bitmap importedPicture(size_t row) const;
    // The row's file | the file as stored | the pixels that differ between
    // them, which the stored format cannot show exactly. The file is read
    // again; a failure is told in the description, never raised.
    SideBySide sideBySide(size_t row) const;

private:
    void fill();
    void fillPack();
    SideBySide packSideBySide(size_t row) const;

    std::string folder_;
    Planner planner_;
    const skin::SkinDocument* doc_ = nullptr;
    bool keepFormat_ = true;
    skin::ImportPlan plan_;
    std::vector<Row> rows_;
    std::string summary_;
    bool canApply_ = true;
    bool pack_ = false;
    skin::CarryPlan carry_;
    skin::CarryPlan preferred_;
};

}  // namespace window
