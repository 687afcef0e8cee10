#pragma once
// The Qt dialogs and message boxes behind window::UserInteraction, owned by
// the main window. Texts cross as UTF-8, paths as the file system's bytes
// (QFile::encodeName and decodeName).

#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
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

// The open and the save dialog each keep their folder between commands;
// everything else (title, type, name) is what the command gives.
class QtUserInteraction final : public window::UserInteraction {
public:
    void setOwner(QWidget* owner) { owner_ = owner; }

    std::optional<std::string> openFileName(const std::string& title, const std::string& filter,
                                            const std::string& initialName) override;
    std::optional<std::string> saveFileName(const std::string& title, const std::string& filter,
                                            const std::string& initialName) override;
    std::optional<window::SaveChoice> saveFileNameOfType(const std::string& title, const std::string& filter,
                                                         const std::vector<std::string>& otherTypes,
                                                         const std::string& initialName) override;
    std::optional<std::string> folderName(const std::string& initialFolder) override;
    bool reviewImport(window::ImportReview& review) override;
    void message(const std::string& text, const std::string& caption) override;
    bool askYesNo(const std::string& text, const std::string& caption, window::QuestionIcon icon,
                  window::Answer defaultAnswer) override;
    void showFailure(const std::string& text) override;

private:
    // Qt's own dialog (the same on every platform), made for one command.
    std::unique_ptr<QFileDialog> fileDialog(QFileDialog::AcceptMode mode, const std::string& title,
                                            const QStringList& types, const std::string& initialName);
    // Runs dialog; the chosen name, or nothing when cancelled.
    std::optional<std::string> chosenName(QFileDialog& dialog);

    QPointer<QWidget> owner_;
    QString openFolder_;
    QString saveFolder_;
    QPointer<QFileDialog> folderDialog_;
};
