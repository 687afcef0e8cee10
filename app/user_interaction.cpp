#include "user_interaction.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include "import_dialog.h"
#include "window/texts.h"

namespace zorm {

std::string PathOf(const QString& name) { return QFile::encodeName(name).toStdString(); }
QString NameOf(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
QString TextOf(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string Utf8Of(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace zorm

namespace {
// "*.gcf" offered as Qt writes a filter: "*.gcf (*.gcf)".
QString typeFilter(const std::string& filter) {
    const QString pattern = zorm::TextOf(filter);
    return pattern + " (" + pattern + ")";
}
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

std::optional<std::string> QtUserInteraction::run(QFileDialog& dialog, const std::string& filter,
                                                  const std::string& initialName) {
    dialog.setNameFilter(typeFilter(filter));
    dialog.selectFile(zorm::NameOf(initialName));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return zorm::PathOf(chosen.front());
}

std::optional<std::string> QtUserInteraction::openFileName(const std::string& filter, const std::string& initialName) {
    return run(dialog(openDialog_, QFileDialog::AcceptOpen), filter, initialName);
}

std::optional<std::string> QtUserInteraction::saveFileName(const std::string& filter, const std::string& initialName) {
    return run(dialog(saveDialog_, QFileDialog::AcceptSave), filter, initialName);
}

std::optional<window::SaveChoice> QtUserInteraction::saveFileNameOfType(const std::string& filter,
                                                                        const std::vector<std::string>& otherTypes,
                                                                        const std::string& initialName) {
    QFileDialog& save = dialog(saveDialog_, QFileDialog::AcceptSave);
    QStringList filters{typeFilter(filter)};
    for (const std::string& other : otherTypes) filters << typeFilter(other);
    save.setNameFilters(filters);
    save.selectNameFilter(filters.front());
    save.selectFile(zorm::NameOf(initialName));
    const int result = save.exec();
    const QStringList chosen = save.selectedFiles();
    const QString type = save.selectedNameFilter();
    // The next plain save dialog offers its one type again.
    save.setNameFilters({});
    if (result != QDialog::Accepted || chosen.isEmpty()) return std::nullopt;
    const std::string name = zorm::PathOf(chosen.front());
    for (const std::string& other : otherTypes) {
        if (type == typeFilter(other)) return window::SaveChoice{name, other};
    }
    return window::SaveChoice{name, filter};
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
    folderDialog_->setDirectory(start.absoluteFilePath());
    if (folderDialog_->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = folderDialog_->selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return zorm::PathOf(chosen.front());
}

bool QtUserInteraction::reviewImport(window::ImportReview& review) {
    ImportDialog dialog(review, owner_);
    return dialog.exec() == QDialog::Accepted;
}

void QtUserInteraction::message(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::NoIcon, zorm::TextOf(caption), zorm::TextOf(text), QMessageBox::Ok, owner_);
    box.exec();
}

bool QtUserInteraction::askYesNo(const std::string& text, const std::string& caption, window::QuestionIcon icon) {
    QMessageBox box(icon == window::QuestionIcon::Question ? QMessageBox::Question : QMessageBox::NoIcon,
                    zorm::TextOf(caption), zorm::TextOf(text), QMessageBox::Yes | QMessageBox::No, owner_);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void QtUserInteraction::showFailure(const std::string& text) {
    QMessageBox box(QMessageBox::Critical, zorm::TextOf(window::text::kApplicationTitle), zorm::TextOf(text),
                    QMessageBox::Ok, owner_);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
