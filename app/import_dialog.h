#pragma once
// File > Import Folder's plan, shown before anything changes: one row per
// picture with its file, action and warnings, a check box per usable row
// (rows that carry warnings are marked), the stored picture and the file as
// stored as thumbnails, "Keep each picture's stored format", and Apply and
// Cancel; a double-click on a row shows its file beside its stored form. The dialog shows a window::ImportReview and
// tells it what the user changes; the command applies the checked rows once the dialog is accepted.

#include <QCache>
#include <QDialog>
#include <QPixmap>
#include <memory>

#include "window/user_interaction.h"

namespace Ui {
class ImportDialog;
}
namespace window {
class ImportReview;
}
class QTableWidgetItem;
class QTableWidget;
class SideBySideWindow;

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    // A picture that fails to decode while its thumbnail is drawn is shown
    // by interaction's failure display; its thumbnail stays an empty frame.
    ImportDialog(window::ImportReview& review, window::UserInteraction& interaction, QWidget* parent = nullptr);
    ~ImportDialog() override;

    QTableWidget* table() const;
    // Row's thumbnail of the stored picture (before) or of the file as it
    // will be stored (after), made when first asked for and kept; null for a
    // row without that picture.
    QPixmap thumbnail(int row, bool after);
    int thumbnailsMade() const { return thumbnailsMade_; }
    // Opens row's file beside its stored form (a double-click on the row).
    SideBySideWindow* showRow(int row);

private:
    void keepFormatToggled(bool keep);
    void rowChanged(QTableWidgetItem* item);
    // Rows, summary and Apply from the review.
    void fill();

    std::unique_ptr<Ui::ImportDialog> ui_;
    window::ImportReview& review_;
    window::UserInteraction& interaction_;
    QCache<int, QPixmap> thumbnails_;
    int thumbnailsMade_ = 0;
};
