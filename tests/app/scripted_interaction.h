#pragma once
// Stands in for the file dialogs and message boxes in the window tests: file
// dialogs take their answers from a queue, questions from another, and every
// dialog and box is recorded in the order it was shown. Texts and paths are
// recorded as the user would read them (QString).

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "window/user_interaction.h"

class ImportDialog;

struct ShownBox {
    enum Kind { Message, Question, Failure };
    Kind kind;
    QString text;
    QString caption;
    window::QuestionIcon icon = window::QuestionIcon::None;  // Question: its icon
    window::Answer defaultAnswer = window::Answer::Yes;      // Question: the answer Enter gives
};

struct DialogRequest {
    enum Kind { Open, Save, Folder };
    Kind kind;
    QString filter;       // the first file type offered
    QString initialName;  // Folder: the folder it starts at
    QStringList otherTypes{};
};

class ScriptedInteraction final : public window::UserInteraction {
public:
    std::deque<std::optional<QString>> fileAnswers;  // nullopt: Cancel
    std::deque<bool> yesNoAnswers;
    // The file type left selected in a save dialog that offers several; the
    // first type offered when empty.
    std::deque<QString> typeAnswers;
    // Plays the user's part in the real import dialog, which is built over
    // the command's review but not shown; returns true for Apply. Without it
    // the dialog counts as unanswered and is cancelled.
    std::function<bool(ImportDialog&)> importScript;
    int importDialogsShown = 0;
    std::vector<DialogRequest> dialogs;
    std::vector<ShownBox> boxes;
    // Runs while a box is shown, before it is dismissed.
    std::function<void(const ShownBox&)> whileShown;
    // Dialogs or questions that found no scripted answer.
    int unanswered = 0;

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

    std::vector<ShownBox> failures() const;

private:
    std::optional<std::string> nextFile(DialogRequest request);
    void show(ShownBox box);
};

// Lets QCOMPARE print boxes.
char* toString(const ShownBox& box);
bool operator==(const ShownBox& a, const ShownBox& b);
