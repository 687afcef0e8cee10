#pragma once
// The Qt dialogs and message boxes behind window::UserInteraction, owned by
// the main window. Texts cross as UTF-8, paths as the file system's bytes
// (QFile::encodeName and decodeName).

#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

#include "window/user_interaction.h"

namespace zorm {
// A path as the window logic and the core take it, and back.
std::string PathOf(const QString& name);
QString NameOf(const std::string& path);
// UTF-8 text, and back.
QString TextOf(std::string_view text);
std::string Utf8Of(const QString& text);
}  // namespace zorm

// Like the window's two dialog components, each dialog keeps its folder
// between commands.
class QtUserInteraction final : public window::UserInteraction {
public:
    void setOwner(QWidget* owner) { owner_ = owner; }

    std::optional<std::string> openFileName(const std::string& filter, const std::string& initialName) override;
    std::optional<std::string> saveFileName(const std::string& filter, const std::string& initialName) override;
    std::optional<window::SaveChoice> saveFileNameOfType(const std::string& filter,
                                                         const std::vector<std::string>& otherTypes,
                                                         const std::string& initialName) override;
    std::optional<std::string> folderName(const std::string& initialFolder) override;
    bool reviewImport(window::ImportReview& review) override;
    void message(const std::string& text, const std::string& caption) override;
    bool askYesNo(const std::string& text, const std::string& caption, window::QuestionIcon icon) override;
    void showFailure(const std::string& text) override;

private:
    QFileDialog& dialog(QPointer<QFileDialog>& slot, QFileDialog::AcceptMode mode);
    std::optional<std::string> run(QFileDialog& dialog, const std::string& filter, const std::string& initialName);

    QPointer<QWidget> owner_;
    QPointer<QFileDialog> openDialog_;
    QPointer<QFileDialog> saveDialog_;
    QPointer<QFileDialog> folderDialog_;
};
