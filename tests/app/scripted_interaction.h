#pragma once
// Stands in for the file dialogs and message boxes in the window tests: file
// dialogs take their answers from a queue, questions from another, and every
// dialog and box is recorded in the order it was shown.

#include <QString>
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
    enum Kind { Open, Save };
    Kind kind;
    QString filter;
    QString initialName;
};

class ScriptedInteraction final : public UserInteraction {
public:
    std::deque<std::optional<QString>> fileAnswers;  // nullopt: Cancel
    std::deque<bool> yesNoAnswers;
    std::vector<DialogRequest> dialogs;
    std::vector<ShownBox> boxes;
    // Runs while a box is shown, before it is dismissed.
    std::function<void(const ShownBox&)> whileShown;
    // Dialogs or questions that found no scripted answer.
    int unanswered = 0;

    std::optional<QString> openFileName(const QString& filter, const QString& initialName) override;
    std::optional<QString> saveFileName(const QString& filter, const QString& initialName) override;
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
