#pragma once
// Stands in for the user wherever the window logic asks (window::UserInteraction):
// in the window library's tests, the Qt window's and the Win32 window's.
// File and folder dialogs take their answers from queues, questions from
// another, the import review from a script, and every dialog and box is
// recorded in the order it was shown. A dialog or question without a scripted
// answer is cancelled (or answered No) and counted, so a test sees a dialog it
// did not expect. Texts and paths are UTF-8, as the logic gives them.

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "window/user_interaction.h"

namespace testsupport {

struct Shown {
    enum Kind { OpenDialog, SaveDialog, FolderDialog, ImportReview, Message, Question, Failure };
    Kind kind = Message;
    std::string text{};                     // boxes: the text
    std::string caption{};                  // Message and Question: the caption
    std::string filter{};                   // file dialogs: the first file type offered
    std::string initial{};                  // file dialogs: the initial name; folder and import: the folder
    std::vector<std::string> otherTypes{};  // a save dialog of several types: the others offered
    std::string title{};                    // file dialogs: the title
    window::QuestionIcon icon = window::QuestionIcon::None;  // Question: its icon
    window::Answer defaultAnswer = window::Answer::Yes;      // Question: the answer Enter gives

    friend bool operator==(const Shown&, const Shown&) = default;
};
void PrintTo(const Shown& shown, std::ostream* out);

// Expected records of boxes.
Shown MessageShown(const std::string& text, const std::string& caption);
Shown QuestionShown(const std::string& text, const std::string& caption,
                    window::QuestionIcon icon = window::QuestionIcon::None,
                    window::Answer defaultAnswer = window::Answer::Yes);
Shown FailureShown(const std::string& text);

class ScriptedDialogs final : public window::UserInteraction {
public:
    // File dialogs (open and save); nullopt: Cancel.
    std::deque<std::optional<std::string>> fileAnswers;
    // The type left selected in a save dialog of several types; the first
    // type offered when empty.
    std::deque<std::string> typeAnswers;
    // Folder dialogs; nullopt: Cancel.
    std::deque<std::optional<std::string>> folderAnswers;
    std::deque<bool> yesNoAnswers;
    // Plays the user's part in the import review; true for Apply. Without it
    // the review is cancelled and counted as unanswered.
    std::function<bool(window::ImportReview&)> importScript;
    // Runs while a box is up, before it is dismissed.
    std::function<void(const Shown&)> whileShown;

    std::vector<Shown> shown;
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

    // The records of boxes only (messages, questions, failures), in order.
    std::vector<Shown> boxes() const;
    // The records of dialogs only (file, folder, import review), in order.
    std::vector<Shown> dialogs() const;
    std::vector<Shown> failures() const;
    // Forgets the records of boxes, or of dialogs, shown so far.
    void forgetBoxes();
    void forgetDialogs();
    // Every scripted answer was taken and nothing was left unanswered.
    bool scriptFinished() const;

private:
    // The next of answers, or none (counted as unanswered) when none is left.
    std::optional<std::string> next(std::deque<std::optional<std::string>>& answers);
    void box(Shown record);
};

}  // namespace testsupport
