/*
 * Puts the logic's questions and messages to the user as modal Qt dialogs and returns the answers
 * as standard library types. Each file name request builds a new dialog with fileDialog and runs
 * it through chosenName, which remembers the folder for the next one, separately for opening and
 * saving. The folder dialog is made once and kept. Paths and texts cross over by different
 * conversions, which must not be swapped.
 */
#include "user_interaction.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <memory>

#include "import_dialog.h"
#include "window/names.h"
#include "window/texts.h"

namespace zorm {

// QFile's own file name encoding is used, so the bytes are the ones Qt would hand to the system;
// Utf8Of is for text that is shown or compared.
std::string PathOf(const QString& name) { return QFile::encodeName(name).toStdString(); }
QString NameOf(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
QString TextOf(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string Utf8Of(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace zorm

// The caller owns the dialog although owner_ is its parent: deleting it first takes it out of the
// parent's children. types must hold at least one entry, since the first is selected below.
std::unique_ptr<QFileDialog> QtUserInteraction::fileDialog(QFileDialog::AcceptMode mode, const std::string& title,
                                                           const QStringList& types, const std::string& initialName) {
    // A dialog made for each command: nothing a command before left in it
    // (a chosen name, a type, a title) reaches the next one but the folder.
    auto dialog = std::make_unique<QFileDialog>(owner_);
    // Qt's own dialog is built from widgets, which saveFileNameOfType needs in order to find the
    // name box inside it.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen) {
        // A typed name of a file that does not exist is accepted too.
        dialog->setFileMode(QFileDialog::AnyFile);
    } else {
        // An existing file is replaced without a question.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
    }
    dialog->setWindowTitle(zorm::TextOf(title));
    const QString& folder = mode == QFileDialog::AcceptOpen ? openFolder_ : saveFolder_;
    if (!folder.isEmpty()) dialog->setDirectory(folder);
    // A type is one pattern ("*.gcf"), which Qt shows as it stands.
    dialog->setNameFilters(types);
    dialog->selectNameFilter(types.front());
    // This comes after setDirectory because a name with an absolute path moves the dialog to that
    // path's folder, overriding the remembered one.
    if (!initialName.empty()) dialog->selectFile(zorm::NameOf(initialName));
    return dialog;
}

std::optional<std::string> QtUserInteraction::chosenName(QFileDialog& dialog) {
    // A cancelled dialog returns before the folder is stored, so browsing around without choosing
    // does not change where the next one starts.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    (dialog.acceptMode() == QFileDialog::AcceptOpen ? openFolder_ : saveFolder_) = dialog.directory().absolutePath();
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return zorm::PathOf(chosen.front());
}

std::optional<std::string> QtUserInteraction::openFileName(const std::string& title, const std::string& filter,
                                                           const std::string& initialName) {
    // The temporary dialog lives until the end of this full expression, so it outlasts the exec
    // inside chosenName.
    return chosenName(*fileDialog(QFileDialog::AcceptOpen, title, {zorm::TextOf(filter)}, initialName));
}

std::optional<std::string> QtUserInteraction::saveFileName(const std::string& title, const std::string& filter,
                                                           const std::string& initialName) {
    return chosenName(*fileDialog(QFileDialog::AcceptSave, title, {zorm::TextOf(filter)}, initialName));
}

std::optional<window::SaveChoice> QtUserInteraction::saveFileNameOfType(const std::string& title,
                                                                        const std::string& filter,
                                                                        const std::vector<std::string>& otherTypes,
                                                                        const std::string& initialName) {
    QStringList types{zorm::TextOf(filter)};
    for (const std::string& other : otherTypes) types << zorm::TextOf(other);
    const std::unique_ptr<QFileDialog> dialog = fileDialog(QFileDialog::AcceptSave, title, types, initialName);
    // The name's extension follows the type the user picks.
    auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Holds the type the name was last matched to. It is updated on each pick: after going from A
    // to B and then to C, NameForType is given B as the old type, not A. Shared ownership keeps
    // the string alive as long as the connected lambda.
    auto shownType = std::make_shared<std::string>(filter);
    QObject::connect(
        dialog.get(), &QFileDialog::filterSelected, dialog.get(), [nameBox, shownType](const QString& type) {
            const std::string picked = zorm::Utf8Of(type);
            // Without a name box the typed name is left alone, but the picked type is still
            // recorded.
            if (nameBox != nullptr)
                nameBox->setText(zorm::TextOf(window::NameForType(zorm::Utf8Of(nameBox->text()), *shownType, picked)));
            *shownType = picked;
        });
    const std::optional<std::string> name = chosenName(*dialog);
    if (!name) return std::nullopt;
    // Read after the dialog has closed, so it is the type showing when the user accepted. The
    // dialog must therefore still exist here, which is why it is held in a variable.
    const std::string type = zorm::Utf8Of(dialog->selectedNameFilter());
    for (const std::string& other : otherTypes) {
        if (type == other) return window::SaveChoice{*name, other};
    }
    // A type that matches none of the others is reported as the main one.
    return window::SaveChoice{*name, filter};
}

std::optional<std::string> QtUserInteraction::folderName(const std::string& initialFolder) {
    if (!folderDialog_) {
        folderDialog_ = new QFileDialog(owner_);
        folderDialog_->setOption(QFileDialog::DontUseNativeDialog);
        folderDialog_->setFileMode(QFileDialog::Directory);
        folderDialog_->setOption(QFileDialog::ShowDirsOnly);
    }
    // Start at the folder itself, or at the nearest folder above it that exists.
    QFileInfo start(zorm::NameOf(initialFolder));
    while (!start.isDir() && start.absolutePath() != start.absoluteFilePath()) start = QFileInfo(start.absolutePath());
    // With /skins/a/b missing below an existing /skins, the loop climbs from b to a to /skins. It
    // also stops at the root, where a folder's path equals its parent's.
    folderDialog_->setDirectory(start.absoluteFilePath());
    if (folderDialog_->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = folderDialog_->selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return zorm::PathOf(chosen.front());
}

bool QtUserInteraction::reviewImport(window::ImportReview& review) {
    ImportDialog dialog(review, *this, owner_);
    // Blocks until the dialog closes; closing it in any way but accepting gives false.
    return dialog.exec() == QDialog::Accepted;
}

void QtUserInteraction::message(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::NoIcon, zorm::TextOf(caption), zorm::TextOf(text), QMessageBox::Ok, owner_);
    // Names are shown as they are, never read as markup ("skins/<b>night</b>").
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool QtUserInteraction::askYesNo(const std::string& text, const std::string& caption, window::QuestionIcon icon,
                                 window::Answer defaultAnswer) {
    QMessageBox box(icon == window::QuestionIcon::Question ? QMessageBox::Question : QMessageBox::NoIcon,
                    zorm::TextOf(caption), zorm::TextOf(text), QMessageBox::Yes | QMessageBox::No, owner_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultAnswer == window::Answer::No ? QMessageBox::No : QMessageBox::Yes);
    // Enter picks the default button, but Escape or closing the box counts as No, even when the
    // default is Yes.
    return box.exec() == QMessageBox::Yes;
}

void QtUserInteraction::showFailure(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, zorm::TextOf(window::text::kApplicationTitle), zorm::TextOf(text),
                    QMessageBox::Ok, owner_);
    box.setTextFormat(Qt::PlainText);
    // Blocks input to all of the program's windows, not just the owner, until the failure has been
    // acknowledged.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
