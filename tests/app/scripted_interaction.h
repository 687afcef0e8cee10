#pragma once
// Stands in for the file dialogs and message boxes in the window tests: file
// dialogs take their answers from a queue, questions from another, and every
// dialog and box is recorded in the order it was shown.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "user_interaction.h"

struct ShownBox {
    enum Kind { Message, Question, Failure };
    Kind kind;
    QString text;
    QString caption;
};

struct DialogRequest {
    enum Kind { Open, Save, Folder };
    Kind kind;
    QString filter;       // the first file type offered
    QString initialName;  // Folder: the folder it starts at
    QStringList otherTypes{};
};

class ScriptedInteraction final : public UserInteraction {
public:
    std::deque<std::optional<QString>> fileAnswers;  // nullopt: Cancel
    std::deque<bool> yesNoAnswers;
    // The file type left selected in a save dialog that offers several; the
    // first type offered when empty.
    std::deque<QString> typeAnswers;
    // Plays the user's part in the import dialog; returns true for Apply.
    // Without it the dialog counts as unanswered and is cancelled.
    std::function<bool(ImportDialog&)> importScript;
    int importDialogsShown = 0;
    std::vector<DialogRequest> dialogs;
    std::vector<ShownBox> boxes;
    // Runs while a box is shown, before it is dismissed.
    std::function<void(const ShownBox&)> whileShown;
    // Dialogs or questions that found no scripted answer.
    int unanswered = 0;

    std::optional<QString> openFileName(const QString& filter, const QString& initialName) override;
    std::optional<QString> saveFileName(const QString& filter, const QString& initialName) override;
    std::optional<SaveChoice> saveFileNameOfType(const QString& filter, const QStringList& otherTypes,
                                                 const QString& initialName) override;
    std::optional<QString> folderName(const QString& initialFolder) override;
    bool reviewImport(ImportDialog& dialog) override;
    void message(const QString& text, const QString& caption) override;
    bool askYesNo(const QString& text, const QString& caption) override;
    void showFailure(const QString& text) override;

    std::vector<ShownBox> failures() const;

private:
    std::optional<QString> nextFile(DialogRequest request);
    void show(ShownBox box);
};

// Lets QCOMPARE print boxes.
char* toString(const ShownBox& box);
bool operator==(const ShownBox& a, const ShownBox& b);
