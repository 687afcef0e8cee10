#include "import_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>

#include "ui_import_dialog.h"
#include "user_interaction.h"
#include "window/import_review.h"

namespace {
enum Column { kPicture, kFile, kAction, kWarnings };
}  // namespace

ImportDialog::ImportDialog(window::ImportReview& review, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ImportDialog>()), review_(review) {
    ui_->setupUi(this);
    ui_->FolderLabel->setText(zorm::NameOf(review_.folder()));
    ui_->PlanTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui_->PlanTable->horizontalHeader()->setStretchLastSection(true);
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
    // Filling the table is not the user's change of a check box.
    const QSignalBlocker quiet(table);
    const std::vector<window::ImportReview::Row>& rows = review_.rows();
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
    }
    ui_->SummaryLabel->setText(zorm::TextOf(review_.summary()));
    ui_->Buttons->button(QDialogButtonBox::Apply)->setEnabled(review_.canApply());
}
