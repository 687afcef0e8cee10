/*
 * Shows an import plan as a table and passes the user's changes back to the review, which holds
 * the plan itself. The constructor sets up columns, delegates and connections and then calls
 * fill(), which copies rows, summary and the Apply state out of the review; the format check box
 * makes the review plan again and runs fill() once more. Table rows, review rows and thumbnail
 * keys share one numbering, so the table must stay in the review's order. Thumbnails are made
 * during painting, when a delegate asks thumbnail() for its cell, and stay in a cache that fill()
 * empties.
 */
#include "import_dialog.h"

#include "paint_failure.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>

#include "picture_image.h"
#include "side_by_side_window.h"
#include "thumbnail_image.h"
#include "ui_import_dialog.h"
#include "user_interaction.h"
#include "window/import_review.h"
#include "window/main_form.h"
#include "window/texts.h"

namespace {
using window::form::ImportColumn;
constexpr int columnOf(ImportColumn column) { return static_cast<int>(column); }
constexpr int kPicture = columnOf(ImportColumn::Picture);
constexpr int kFile = columnOf(ImportColumn::File);
constexpr int kAction = columnOf(ImportColumn::Action);
constexpr int kWarnings = columnOf(ImportColumn::Warnings);
constexpr int kBefore = columnOf(ImportColumn::Before);
constexpr int kAfter = columnOf(ImportColumn::After);
// Thumbnails kept at most, in kilobytes of pixels.
constexpr int kCacheKilobytes = 16 * 1024;

// Draws a thumbnail column's cell from the dialog's thumbnails, made when the
// cell is first painted: a plan of 1,500 rows draws only the rows in view.
class ThumbnailDelegate final : public QStyledItemDelegate {
public:
    // One instance serves one column: after picks the file as it will be stored, otherwise the
    // stored picture. The dialog is the parent and deletes the delegate, because a view does not
    // take ownership of its delegates.
    ThumbnailDelegate(ImportDialog& dialog, bool after)
        : QStyledItemDelegate(&dialog), dialog_(dialog), after_(after) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        const QPixmap thumbnail = dialog_.thumbnail(index.row(), after_);
        if (thumbnail.isNull()) return;
        // The size is in logical units, since drawPixmap takes a logical position and scales the
        // pixmap by its own ratio: a thumbnail 128 pixels wide at ratio 2 covers 64 units and
        // starts 32 to the left of the centre.
        const QSize size = thumbnail.deviceIndependentSize().toSize();
        const QPoint at = option.rect.center() - QPoint(size.width() / 2, size.height() / 2);
        painter->drawPixmap(at, thumbnail);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        using namespace window::thumbnail;
        return zorm::SizeOf(kImport) + QSize(2 * kImportPadding, kImportPadding);
    }

private:
    ImportDialog& dialog_;
    bool after_;
};
}  // namespace

ImportDialog::ImportDialog(window::ImportReview& review, window::UserInteraction& interaction, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::ImportDialog>()),
      review_(review),
      interaction_(interaction),
      thumbnails_(kCacheKilobytes) {
    ui_->setupUi(this);
    ui_->FolderLabel->setText(zorm::NameOf(review_.folder()));
    // A folder's import or a mod pack's plan.
    setWindowTitle(zorm::TextOf(review_.caption()));
    ui_->KeepFormat->setVisible(review_.offersFormatChoice());
    ui_->PlanTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui_->PlanTable->horizontalHeader()->setStretchLastSection(false);
    // The mode for one column must be set after the mode for the whole header, which would
    // overwrite it. Warnings takes the width the other columns leave.
    ui_->PlanTable->horizontalHeader()->setSectionResizeMode(kWarnings, QHeaderView::Stretch);
    // The thumbnails' columns follow the plan's own.
    ui_->PlanTable->setColumnCount(kAfter + 1);
    ui_->PlanTable->setHorizontalHeaderItem(
        kBefore, new QTableWidgetItem(zorm::TextOf(window::text::kImportThumbnailColumns[0])));
    ui_->PlanTable->setHorizontalHeaderItem(
        kAfter, new QTableWidgetItem(zorm::TextOf(window::text::kImportThumbnailColumns[1])));
    ui_->PlanTable->setItemDelegateForColumn(kBefore, new ThumbnailDelegate(*this, false));
    ui_->PlanTable->setItemDelegateForColumn(kAfter, new ThumbnailDelegate(*this, true));
    // Shown in the form table's order.
    QHeaderView* header = ui_->PlanTable->horizontalHeader();
    // Moving a section changes where a column is seen, not its number, so kPicture and the others
    // still address the right items. The places before shown are settled already; visualIndex is
    // asked on each pass because earlier moves shift the remaining columns.
    for (size_t shown = 0; shown < window::form::kImportColumnOrder.size(); ++shown)
        header->moveSection(header->visualIndex(columnOf(window::form::kImportColumnOrder[shown])),
                            static_cast<int>(shown));
    ui_->PlanTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui_->PlanTable->verticalHeader()->setDefaultSectionSize(window::thumbnail::kImport.height +
                                                            window::thumbnail::kImportPadding);
    connect(ui_->PlanTable, &QTableWidget::cellDoubleClicked, this, &ImportDialog::showRow);
    // Set before toggled is connected, so that showing the review's current choice does not make
    // it plan again.
    ui_->KeepFormat->setChecked(review_.keepFormat());
    connect(ui_->KeepFormat, &QCheckBox::toggled, this, &ImportDialog::keepFormatToggled);
    connect(ui_->PlanTable, &QTableWidget::itemChanged, this, &ImportDialog::rowChanged);
    QPushButton* apply = ui_->Buttons->button(QDialogButtonBox::Apply);
    apply->setDefault(true);  // Enter applies, as in the window's other dialogs Enter confirms
    connect(apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fill();
}

ImportDialog::~ImportDialog() = default;

QTableWidget* ImportDialog::table() const { return ui_->PlanTable; }

QPixmap ImportDialog::thumbnail(int row, bool after) {
    if (row < 0 || static_cast<size_t>(row) >= review_.rows().size()) return {};
    // Two keys for a row: row 7 has 14 for the stored picture and 15 for the file.
    const int key = row * 2 + (after ? 1 : 0);
    if (const QPixmap* cached = thumbnails_.object(key)) return *cached;
    const auto index = static_cast<size_t>(row);
    if (after && !review_.rows()[index].hasFile) return {};
    QImage image;
    try {
        // The file is decoded here, while the table paints.
        image = zorm::ImageOfPicture(after ? review_.importedPicture(index) : review_.storedPicture(index));
    } catch (...) {
        // image stays null after a failure, and the frame drawn from it is cached like any other
        // thumbnail, so repainting the cell does not report the same failure again while that
        // entry is kept.
        zorm::ShowFailureAfterPaint(interaction_, this);
    }
    const qreal ratio = devicePixelRatioF();
    QImage canvas = zorm::DrawThumbnail(image, window::thumbnail::Mark::None, window::thumbnail::kImport, ratio);
    const QSize device = canvas.size();
    ++thumbnailsMade_;
    auto* made = new QPixmap(QPixmap::fromImage(std::move(canvas)));
    made->setDevicePixelRatio(ratio);
    // Copied before insert(), because the cache owns made from then on and may delete it at once
    // if it costs more than the cache holds. The cost is in kilobytes at 4 bytes a pixel, and at
    // least 1: 128 x 96 device pixels cost 48.
    const QPixmap result = *made;
    thumbnails_.insert(key, made, qMax(1, int(qint64{device.width()} * device.height() * 4 / 1024)));
    return result;
}

SideBySideWindow* ImportDialog::showRow(int row) {
    if (row < 0 || static_cast<size_t>(row) >= review_.rows().size()) return nullptr;
    auto* view = new SideBySideWindow(review_.sideBySide(static_cast<size_t>(row)), this);
    view->show();
    view->raise();
    view->activateWindow();
    return view;
}

void ImportDialog::keepFormatToggled(bool keep) {
    // The review plans again; a failure is shown in its summary, not raised.
    review_.setKeepFormat(keep);
    fill();
}

void ImportDialog::rowChanged(QTableWidgetItem* item) {
    if (item->column() != kPicture) return;
    review_.setChecked(static_cast<size_t>(item->row()), item->checkState() == Qt::Checked);
}

void ImportDialog::fill() {
    QTableWidget* table = ui_->PlanTable;
    // Another plan: other files as stored.
    thumbnails_.clear();
    // Filling the table is not the user's change of a check box.
    const QSignalBlocker quiet(table);
    const std::vector<window::ImportReview::Row>& rows = review_.rows();
    // setRowCount drops surplus rows and setItem deletes the item it replaces, so a second fill
    // leaves no items of the earlier plan behind.
    table->setRowCount(static_cast<int>(rows.size()));
    const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (size_t i = 0; i < rows.size(); ++i) {
        const window::ImportReview::Row& row = rows[i];
        const int r = static_cast<int>(i);
        auto* picture = new QTableWidgetItem(zorm::TextOf(row.picture));
        if (row.checkable) {
            picture->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            picture->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
        } else {
            picture->setFlags(Qt::NoItemFlags);
        }
        table->setItem(r, kPicture, picture);
        table->setItem(r, kFile, new QTableWidgetItem(zorm::NameOf(row.file)));
        table->setItem(r, kAction, new QTableWidgetItem(zorm::TextOf(row.action)));
        auto* notes = new QTableWidgetItem(zorm::TextOf(row.notes));
        if (row.marked) notes->setIcon(warningIcon);
        table->setItem(r, kWarnings, notes);
        for (const int column : {kBefore, kAfter}) {
            auto* cell = new QTableWidgetItem;
            // Enabled and no more: a double-click is reported for enabled cells, and the cell can
            // be neither edited nor selected. Its text stays empty because the delegate paints the
            // thumbnail over it.
            cell->setFlags(Qt::ItemIsEnabled);
            cell->setToolTip(zorm::TextOf(window::text::kImportViewHint));
            table->setItem(r, column, cell);
        }
    }
    ui_->SummaryLabel->setText(zorm::TextOf(review_.summary()));
    ui_->Buttons->button(QDialogButtonBox::Apply)->setEnabled(review_.canApply());
}
