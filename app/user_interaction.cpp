#include "user_interaction.h"

#include <QMessageBox>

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
    dialog.setNameFilter(filter + " (" + filter + ")");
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
