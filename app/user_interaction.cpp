#include "user_interaction.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "import_dialog.h"

namespace {
QString typeFilter(const QString& filter) { return filter + " (" + filter + ")"; }
}  // namespace

QFileDialog& QtUserInteraction::dialog(QPointer<QFileDialog>& slot, QFileDialog::AcceptMode mode) {
    if (!slot) {
        slot = new QFileDialog(owner_);
        slot->setOption(QFileDialog::DontUseNativeDialog);
        slot->setAcceptMode(mode);
        if (mode == QFileDialog::AcceptOpen) {
            // A typed name of a file that does not exist is accepted too.
            slot->setFileMode(QFileDialog::AnyFile);
        } else {
            // An existing file is replaced without a question.
            slot->setOption(QFileDialog::DontConfirmOverwrite);
        }
    }
    return *slot;
}

std::optional<QString> QtUserInteraction::run(QFileDialog& dialog, const QString& filter,
                                              const QString& initialName) {
    dialog.setNameFilter(typeFilter(filter));
    dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.front();
}

std::optional<QString> QtUserInteraction::openFileName(const QString& filter, const QString& initialName) {
    return run(dialog(openDialog_, QFileDialog::AcceptOpen), filter, initialName);
}

std::optional<QString> QtUserInteraction::saveFileName(const QString& filter, const QString& initialName) {
    return run(dialog(saveDialog_, QFileDialog::AcceptSave), filter, initialName);
}

std::optional<SaveChoice> QtUserInteraction::saveFileNameOfType(const QString& filter, const QStringList& otherTypes,
                                                                const QString& initialName) {
    QFileDialog& save = dialog(saveDialog_, QFileDialog::AcceptSave);
    QStringList filters{typeFilter(filter)};
    for (const QString& other : otherTypes) filters << typeFilter(other);
    save.setNameFilters(filters);
    save.selectNameFilter(filters.front());
    save.selectFile(initialName);
    const int result = save.exec();
    const QStringList chosen = save.selectedFiles();
    const QString type = save.selectedNameFilter();
    // The next plain save dialog offers its one type again.
    save.setNameFilters({});
    if (result != QDialog::Accepted || chosen.isEmpty()) return std::nullopt;
    for (const QString& other : otherTypes) {
        if (type == typeFilter(other)) return SaveChoice{chosen.front(), other};
    }
    return SaveChoice{chosen.front(), filter};
}

std::optional<QString> QtUserInteraction::folderName(const QString& initialFolder) {
    if (!folderDialog_) {
        folderDialog_ = new QFileDialog(owner_);
        folderDialog_->setOption(QFileDialog::DontUseNativeDialog);
        folderDialog_->setFileMode(QFileDialog::Directory);
        folderDialog_->setOption(QFileDialog::ShowDirsOnly);
    }
    // Start at the folder itself, or at the nearest folder above it that exists.
    QFileInfo start(initialFolder);
    while (!start.isDir() && start.absolutePath() != start.absoluteFilePath()) start = QFileInfo(start.absolutePath());
    folderDialog_->setDirectory(start.absoluteFilePath());
    if (folderDialog_->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = folderDialog_->selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.front();
}

bool QtUserInteraction::reviewImport(ImportDialog& dialog) { return dialog.exec() == QDialog::Accepted; }

void QtUserInteraction::message(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner_);
    box.exec();
}

bool QtUserInteraction::askYesNo(const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, owner_);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtUserInteraction::showFailure(const QString& text) {
    QMessageBox box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, owner_);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
