/*
 * Answers the window's dialogs and questions from queues filled by a test, and records what was
 * asked and shown. File and folder requests go through nextFile, and messages, questions and
 * failures through show. A request without a prepared answer counts as cancelled or No and raises
 * unanswered, so a test does not wait for a user. Answers are used in the order they were queued,
 * so they must be in place before the action that asks.
 */
#include "scripted_interaction.h"

#include <QTest>

#include "import_dialog.h"
#include "user_interaction.h"
#include "window/texts.h"

using zorm::NameOf;
using zorm::TextOf;

// The request is recorded before an answer is looked for, so cancelled and unanswered dialogs can
// be checked too.
std::optional<std::string> ScriptedInteraction::nextFile(DialogRequest request) {
    dialogs.push_back(std::move(request));
    if (fileAnswers.empty()) {
        ++unanswered;
        return std::nullopt;
    }
    // An empty answer stands for a cancelled dialog. Built without copying an
    // optional QString, on which GCC 12 warns falsely (-Wmaybe-uninitialized).
    const bool cancelled = !fileAnswers.front().has_value();
    // Copied out first, because pop_front destroys the element.
    const QString chosen = cancelled ? QString() : *fileAnswers.front();
    fileAnswers.pop_front();
    if (cancelled) return std::nullopt;
    return zorm::PathOf(chosen);
}

std::optional<std::string> ScriptedInteraction::openFileName(const std::string&, const std::string& filter,
                                                             const std::string& initialName) {
    return nextFile({.kind = DialogRequest::Open, .filter = TextOf(filter), .initialName = NameOf(initialName)});
}

std::optional<std::string> ScriptedInteraction::saveFileName(const std::string&, const std::string& filter,
                                                             const std::string& initialName) {
    return nextFile({.kind = DialogRequest::Save, .filter = TextOf(filter), .initialName = NameOf(initialName)});
}

std::optional<window::SaveChoice> ScriptedInteraction::saveFileNameOfType(const std::string&, const std::string& filter,
                                                                          const std::vector<std::string>& otherTypes,
                                                                          const std::string& initialName) {
    QStringList others;
    for (const std::string& other : otherTypes) others << TextOf(other);
    const std::optional<std::string> name = nextFile({.kind = DialogRequest::Save,
                                                      .filter = TextOf(filter),
                                                      .initialName = NameOf(initialName),
                                                      .otherTypes = others});
    // The main filter is the chosen type unless the test queued another. A queued type is used up
    // even when the dialog is cancelled, so each of these dialogs takes at most one and the next
    // starts with its own.
    std::string type = filter;
    if (!typeAnswers.empty()) {
        type = zorm::Utf8Of(typeAnswers.front());
        typeAnswers.pop_front();
    }
    if (!name) return std::nullopt;
    return window::SaveChoice{*name, type};
}

std::optional<std::string> ScriptedInteraction::folderName(const std::string& initialFolder) {
    return nextFile({.kind = DialogRequest::Folder, .filter = QString(), .initialName = NameOf(initialFolder)});
}

bool ScriptedInteraction::reviewImport(window::ImportReview& review) {
    ++importDialogsShown;
    if (!importScript) {
        ++unanswered;
        return false;
    }
    // The dialog gets this same object, so whatever it asks in turn is answered from the same
    // queues. The script works on the dialog directly, and its return value stands for the user's
    // decision.
    ImportDialog dialog(review, *this);
    return importScript(dialog);
}

void ScriptedInteraction::show(ShownBox box) {
    // Stored before the callback runs, so the callback already finds the box in the list. It is
    // handed the local copy, which stays valid if further boxes make the vector grow.
    boxes.push_back(box);
    if (whileShown) whileShown(box);
}

void ScriptedInteraction::message(const std::string& text, const std::string& caption) {
    show({.kind = ShownBox::Message, .text = TextOf(text), .caption = TextOf(caption)});
}

bool ScriptedInteraction::askYesNo(const std::string& text, const std::string& caption, window::QuestionIcon icon,
                                   window::Answer defaultAnswer) {
    show({.kind = ShownBox::Question,
          .text = TextOf(text),
          .caption = TextOf(caption),
          .icon = icon,
          .defaultAnswer = defaultAnswer});
    // Without a queued answer the result is No, whatever defaultAnswer says.
    if (yesNoAnswers.empty()) {
        ++unanswered;
        return false;
    }
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

void ScriptedInteraction::showFailure(const std::string& text) {
    show({.kind = ShownBox::Failure, .text = TextOf(text), .caption = TextOf(window::text::kApplicationTitle)});
}

// Returns copies in the order shown, so the result stays usable after the recorded boxes are
// cleared.
std::vector<ShownBox> ScriptedInteraction::failures() const {
    std::vector<ShownBox> found;
    for (const ShownBox& box : boxes)
        if (box.kind == ShownBox::Failure) found.push_back(box);
    return found;
}

// QTest calls this to print a box when a comparison fails, and frees the returned text itself. The
// kind is used as an index, so the words must stay in the order of the enum's values.
char* toString(const ShownBox& box) {
    static const char* const kinds[] = {"message", "question", "failure"};
    const QString icon =
        box.icon == window::QuestionIcon::Question ? QStringLiteral(" with the question icon") : QString();
    return QTest::toString(QStringLiteral("%1 [%2] \"%3\"%4").arg(kinds[box.kind], box.caption, box.text, icon));
}

// The default answer is not compared; a test that cares about it has to check that field itself.
bool operator==(const ShownBox& a, const ShownBox& b) {
    return a.kind == b.kind && a.text == b.text && a.caption == b.caption && a.icon == b.icon;
}
