/*
 * Answers each request of the window logic from a script and keeps a record of it. A call first
 * appends a Shown to the shown list and then takes the front of the matching answer queue, so
 * queues must be filled in the order the requests will come. Boxes take one more step, running
 * whileShown between the record and the answer. An empty queue gives the cancelling answer and
 * raises unanswered, which scriptFinished checks together with the leftover queues.
 */
#include "support/scripted_dialogs.h"

#include <algorithm>
#include <iterator>

#include "window/import_review.h"

namespace testsupport {

void PrintTo(const Shown& shown, std::ostream* out) {
    // Indexed by the value of Shown::Kind, so the names must stay in the order of that enum, and a
    // new kind needs its name at the same place.
    static const char* const kKinds[] = {"OpenDialog", "SaveDialog", "FolderDialog", "ImportReview",
                                         "Message",    "Question",   "Failure"};
    *out << "{" << kKinds[shown.kind];
    if (!shown.text.empty()) *out << " text \"" << shown.text << "\"";
    if (!shown.caption.empty()) *out << " caption \"" << shown.caption << "\"";
    if (!shown.filter.empty()) *out << " filter \"" << shown.filter << "\"";
    if (!shown.initial.empty()) *out << " initial \"" << shown.initial << "\"";
    for (const std::string& type : shown.otherTypes) *out << " also \"" << type << "\"";
    if (!shown.title.empty()) *out << " titled \"" << shown.title << "\"";
    if (shown.icon == window::QuestionIcon::Question) *out << " with the question icon";
    // Only a question has a default answer to print; other records merely carry the field's
    // initial value.
    if (shown.kind == Shown::Question)
        *out << (shown.defaultAnswer == window::Answer::No ? " No" : " Yes") << " by default";
    *out << "}";
}

Shown MessageShown(const std::string& text, const std::string& caption) {
    return {.kind = Shown::Message, .text = text, .caption = caption};
}
Shown QuestionShown(const std::string& text, const std::string& caption, window::QuestionIcon icon,
                    window::Answer defaultAnswer) {
    return {.kind = Shown::Question, .text = text, .caption = caption, .icon = icon, .defaultAnswer = defaultAnswer};
}
Shown FailureShown(const std::string& text) { return {.kind = Shown::Failure, .text = text}; }

// A scripted Cancel and an empty queue both return nullopt; only the empty queue raises
// unanswered. With {"a", nullopt} queued, the first call gives "a", the second a cancel that is
// not counted, the third a cancel that is.
std::optional<std::string> ScriptedDialogs::next(std::deque<std::optional<std::string>>& answers) {
    if (answers.empty()) {
        ++unanswered;
        return std::nullopt;
    }
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDialogs::openFileName(const std::string& title, const std::string& filter,
                                                         const std::string& initialName) {
    shown.push_back({.kind = Shown::OpenDialog, .filter = filter, .initial = initialName, .title = title});
    return next(fileAnswers);
}

std::optional<std::string> ScriptedDialogs::saveFileName(const std::string& title, const std::string& filter,
                                                         const std::string& initialName) {
    shown.push_back({.kind = Shown::SaveDialog, .filter = filter, .initial = initialName, .title = title});
    return next(fileAnswers);
}

std::optional<window::SaveChoice> ScriptedDialogs::saveFileNameOfType(const std::string& title,
                                                                      const std::string& filter,
                                                                      const std::vector<std::string>& otherTypes,
                                                                      const std::string& initialName) {
    shown.push_back({.kind = Shown::SaveDialog,
                     .filter = filter,
                     .initial = initialName,
                     .otherTypes = otherTypes,
                     .title = title});
    std::optional<std::string> name = next(fileAnswers);
    std::string type = filter;
    // The type answer is taken even when the name is a Cancel, so a script that cancels this
    // dialog and has types queued loses one of them here. An empty type queue is not counted as
    // unanswered, because the first type offered stands in.
    if (!typeAnswers.empty()) {
        type = typeAnswers.front();
        typeAnswers.pop_front();
    }
    if (!name) return std::nullopt;
    return window::SaveChoice{*name, type};
}

std::optional<std::string> ScriptedDialogs::folderName(const std::string& initialFolder) {
    shown.push_back({.kind = Shown::FolderDialog, .initial = initialFolder});
    return next(folderAnswers);
}

bool ScriptedDialogs::reviewImport(window::ImportReview& review) {
    // Recorded before the script runs, so anything the script itself causes to be shown comes
    // later in the list.
    shown.push_back({.kind = Shown::ImportReview, .initial = review.folder()});
    if (!importScript) {
        ++unanswered;
        return false;
    }
    return importScript(review);
}

// The callback receives the parameter and not the element in shown. It may show further boxes or
// forget records, which can move or erase elements of that vector, and its reference stays valid.
void ScriptedDialogs::box(Shown record) {
    shown.push_back(record);
    if (whileShown) whileShown(record);
}

void ScriptedDialogs::message(const std::string& text, const std::string& caption) { box(MessageShown(text, caption)); }

bool ScriptedDialogs::askYesNo(const std::string& text, const std::string& caption, window::QuestionIcon icon,
                               window::Answer defaultAnswer) {
    // The box comes before the look at the queue, so whileShown can still supply the answer to the
    // very question that is up.
    box(QuestionShown(text, caption, icon, defaultAnswer));
    if (yesNoAnswers.empty()) {
        ++unanswered;
        return false;
    }
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

void ScriptedDialogs::showFailure(const std::string& text) { box(FailureShown(text)); }

namespace {
// The single test that splits records into boxes and dialogs. A kind not named here counts as a
// dialog in dialogs() and forgetDialogs().
bool isBox(const Shown& record) {
    return record.kind == Shown::Message || record.kind == Shown::Question || record.kind == Shown::Failure;
}
}  // namespace

std::vector<Shown> ScriptedDialogs::boxes() const {
    std::vector<Shown> found;
    std::copy_if(shown.begin(), shown.end(), std::back_inserter(found), isBox);
    return found;
}

std::vector<Shown> ScriptedDialogs::dialogs() const {
    std::vector<Shown> found;
    std::copy_if(shown.begin(), shown.end(), std::back_inserter(found), [](const Shown& r) { return !isBox(r); });
    return found;
}

std::vector<Shown> ScriptedDialogs::failures() const {
    std::vector<Shown> found;
    std::copy_if(shown.begin(), shown.end(), std::back_inserter(found),
                 [](const Shown& r) { return r.kind == Shown::Failure; });
    return found;
}

// Removes records only and keeps the order of the rest. The answer queues and unanswered stay as
// they are, so forgetting a box does not change what scriptFinished returns.
void ScriptedDialogs::forgetBoxes() { std::erase_if(shown, isBox); }

void ScriptedDialogs::forgetDialogs() {
    std::erase_if(shown, [](const Shown& r) { return !isBox(r); });
}

bool ScriptedDialogs::scriptFinished() const {
    // Leftover answers fail this as well as missing ones: an answer still queued means an expected
    // dialog never came.
    return unanswered == 0 && fileAnswers.empty() && typeAnswers.empty() && folderAnswers.empty() &&
           yesNoAnswers.empty();
}

}  // namespace testsupport
