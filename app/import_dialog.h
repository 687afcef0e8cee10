#pragma once
// File > Import Folder's plan, shown before anything changes: one row per
// picture with its file, action and warnings, a check box per usable row
// (rows that carry warnings are marked), "Keep each picture's stored format",
// and Apply and Cancel. The dialog shows a window::ImportReview and tells it
// what the user changes; the command applies the checked rows once the
// dialog is accepted.

#include <QDialog>
#include <memory>

namespace Ui {
class ImportDialog;
}
namespace window {
class ImportReview;
}
class QTableWidgetItem;

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    ImportDialog(window::ImportReview& review, QWidget* parent = nullptr);
    ~ImportDialog() override;

private:
    void keepFormatToggled(bool keep);
    void rowChanged(QTableWidgetItem* item);
    // Rows, summary and Apply from the review.
    void fill();

    std::unique_ptr<Ui::ImportDialog> ui_;
    window::ImportReview& review_;
};
