#pragma once
// The plan of a folder import, shown before anything changes: one row per
// picture with its file, action and warnings, a check box per row (rows that
// carry warnings are marked), "Keep each picture's stored format", and Apply
// and Cancel. The window applies the checked rows when the dialog is accepted.

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "skin/import_plan.h"

namespace Ui {
class ImportDialog;
}

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    // Makes the plan for the given choice of format; called at once with
    // true, and again each time the check box changes.
    using Planner = std::function<skin::ImportPlan(bool keepFormat)>;
    ImportDialog(const QString& folder, Planner planner, QWidget* parent = nullptr);
    ~ImportDialog() override;

    const skin::ImportPlan& plan() const { return plan_; }
    // Indexes of the checked rows, in order.
    std::vector<size_t> chosenRows() const;
    bool keepFormat() const;

private:
    void replan();
    void fillTable();

    std::unique_ptr<Ui::ImportDialog> ui_;
    Planner planner_;
    skin::ImportPlan plan_;
    bool planned_ = false;
};
