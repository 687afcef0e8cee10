#include "import_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <exception>

#include "ui_import_dialog.h"

namespace {

enum Column { kPicture, kFile, kAction, kWarnings };

QString notesOf(const skin::ImportRow& row) {
    QStringList notes;
    if (!row.reason.empty()) notes << QString::fromStdString(row.reason);
    for (const skin::ImportNote& note : row.warnings) notes << QString::fromStdString(note.text);
    return notes.join(QStringLiteral("; "));
}

}  // namespace

ImportDialog::ImportDialog(const QString& folder, Planner planner, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ImportDialog>()), planner_(std::move(planner)) {
    ui_->setupUi(this);
    ui_->FolderLabel->setText(folder);
    ui_->PlanTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui_->PlanTable->horizontalHeader()->setStretchLastSection(true);
    connect(ui_->KeepFormat, &QCheckBox::toggled, this, &ImportDialog::replan);
    QPushButton* apply = ui_->Buttons->button(QDialogButtonBox::Apply);
    apply->setDefault(true);  // Enter applies, as in the window's other dialogs Enter confirms
    connect(apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    replan();
}

ImportDialog::~ImportDialog() = default;

bool ImportDialog::keepFormat() const { return ui_->KeepFormat->isChecked(); }

void ImportDialog::replan() {
    if (!planned_) {
        // The first plan's failure is the command's (shown by the window).
        plan_ = planner_(keepFormat());
        planned_ = true;
        fillTable();
        return;
    }
    // A later plan runs inside a Qt slot, where no failure may pass: it is
    // shown in the dialog instead, and nothing can be applied.
    try {
        plan_ = planner_(keepFormat());
    } catch (const std::exception& failure) {
        plan_ = skin::ImportPlan{};
        fillTable();
        ui_->SummaryLabel->setText(QString::fromStdString(failure.what()));
        ui_->Buttons->button(QDialogButtonBox::Apply)->setEnabled(false);
        return;
    }
    ui_->Buttons->button(QDialogButtonBox::Apply)->setEnabled(true);
    fillTable();
}

void ImportDialog::fillTable() {
    QTableWidget* table = ui_->PlanTable;
    table->setRowCount(static_cast<int>(plan_.rows.size()));
    const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (size_t i = 0; i < plan_.rows.size(); ++i) {
        const skin::ImportRow& row = plan_.rows[i];
        const int r = static_cast<int>(i);
        auto* picture = new QTableWidgetItem(QString::fromStdString(skin::DisplayName(row.index)));
        const bool usable = row.action == skin::ImportAction::Replace || row.action == skin::ImportAction::Unchanged;
        if (usable) {
            picture->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            picture->setCheckState(row.action == skin::ImportAction::Replace ? Qt::Checked : Qt::Unchecked);
        } else {
            picture->setFlags(Qt::NoItemFlags);
        }
        table->setItem(r, kPicture, picture);
        const QString file = row.file.empty() ? QString() : QFileInfo(QString::fromStdString(row.file)).fileName();
        table->setItem(r, kFile, new QTableWidgetItem(file));
        table->setItem(r, kAction, new QTableWidgetItem(QString::fromLatin1(skin::ActionName(row.action))));
        auto* warnings = new QTableWidgetItem(notesOf(row));
        // Rows that carry warnings are marked, refusals too.
        if (!row.warnings.empty() || row.action == skin::ImportAction::Refused) warnings->setIcon(warningIcon);
        table->setItem(r, kWarnings, warnings);
    }
    QStringList ignored;
    for (const skin::IgnoredFile& file : plan_.ignored)
        ignored << QString::fromStdString(file.name + " (" + file.reason + ")");
    QString summary = QStringLiteral("%1 to replace, %2 unchanged, %3 refused, %4 without a file.")
                          .arg(plan_.count(skin::ImportAction::Replace))
                          .arg(plan_.count(skin::ImportAction::Unchanged))
                          .arg(plan_.count(skin::ImportAction::Refused))
                          .arg(plan_.count(skin::ImportAction::NoFile));
    if (!ignored.isEmpty()) summary += QStringLiteral(" Ignored: ") + ignored.join(QStringLiteral(", "));
    ui_->SummaryLabel->setText(summary);
}

std::vector<size_t> ImportDialog::chosenRows() const {
    std::vector<size_t> rows;
    for (int r = 0; r < ui_->PlanTable->rowCount(); ++r) {
        const QTableWidgetItem* item = ui_->PlanTable->item(r, kPicture);
        if (item != nullptr && item->checkState() == Qt::Checked) rows.push_back(static_cast<size_t>(r));
    }
    return rows;
}
