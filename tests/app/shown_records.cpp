/*
 * Turns the records kept by the scripted dialogs into the QString structs that the window tests
 * compare, and lets a test play the import review in a real ImportDialog. The readers keep no
 * state: they walk the records afresh at each call, so a result is a snapshot and a test must ask
 * again after further window actions. Import reviews are kept out of the list of file dialogs and
 * counted on their own. The print and compare functions at the end serve QCOMPARE.
 */
#include "shown_records.h"

#include <QTest>
#include <algorithm>

#include "import_dialog.h"
#include "user_interaction.h"
#include "window/texts.h"

using testsupport::Shown;
using zorm::NameOf;
using zorm::TextOf;

namespace {
ShownBox boxOf(const Shown& shown) {
    const ShownBox::Kind kind = shown.kind == Shown::Question  ? ShownBox::Question
                                : shown.kind == Shown::Failure ? ShownBox::Failure
                                                               : ShownBox::Message;
    const std::string_view caption = kind == ShownBox::Failure ? window::text::kApplicationTitle : shown.caption;
    return {.kind = kind,
            .text = TextOf(shown.text),
            .caption = TextOf(caption),
            .icon = shown.icon,
            .defaultAnswer = shown.defaultAnswer};
}
}  // namespace

std::vector<ShownBox> BoxesOf(const ScriptedDialogs& ui) {
    std::vector<ShownBox> boxes;
    for (const Shown& shown : ui.boxes()) boxes.push_back(boxOf(shown));
    return boxes;
}

std::vector<ShownBox> FailuresOf(const ScriptedDialogs& ui) {
    std::vector<ShownBox> boxes;
    for (const Shown& shown : ui.failures()) boxes.push_back(boxOf(shown));
    return boxes;
}

std::vector<DialogRequest> DialogsOf(const ScriptedDialogs& ui) {
    std::vector<DialogRequest> dialogs;
    for (const Shown& shown : ui.dialogs()) {
        // Without this skip a review would fall through to the last choice below and be listed as
        // a folder dialog.
        if (shown.kind == Shown::ImportReview) continue;
        const DialogRequest::Kind kind = shown.kind == Shown::OpenDialog   ? DialogRequest::Open
                                         : shown.kind == Shown::SaveDialog ? DialogRequest::Save
                                                                           : DialogRequest::Folder;
        QStringList others;
        for (const std::string& other : shown.otherTypes) others << TextOf(other);
        dialogs.push_back(
            {.kind = kind, .filter = TextOf(shown.filter), .initialName = NameOf(shown.initial), .otherTypes = others});
    }
    return dialogs;
}

int ImportDialogsShown(const ScriptedDialogs& ui) {
    // One local vector gives begin and end the same sequence, even if dialogs() builds a new
    // vector per call.
    const std::vector<Shown> dialogs = ui.dialogs();
    return static_cast<int>(
        std::count_if(dialogs.begin(), dialogs.end(), [](const Shown& s) { return s.kind == Shown::ImportReview; }));
}

// The stored function holds ui by reference, so ui must outlive it. Each review gets its own
// dialog, destroyed once the script has answered.
void ScriptImportDialog(ScriptedDialogs& ui, std::function<bool(ImportDialog&)> script) {
    ui.importScript = [&ui, script = std::move(script)](window::ImportReview& review) {
        ImportDialog dialog(review, ui);
        return script(dialog);
    };
}

char* toString(const ShownBox& box) {
    // Indexed by ShownBox::Kind, so the words must stay in the order of that enum.
    static const char* const kinds[] = {"message", "question", "failure"};
    const QString icon =
        box.icon == window::QuestionIcon::Question ? QStringLiteral(" with the question icon") : QString();
    // The result is a heap array that the caller frees with delete[], as QCOMPARE does.
    return QTest::toString(QStringLiteral("%1 [%2] \"%3\"%4").arg(kinds[box.kind], box.caption, box.text, icon));
}

// The default answer is left out: two questions that differ only in what Enter gives compare
// equal.
bool operator==(const ShownBox& a, const ShownBox& b) {
    return a.kind == b.kind && a.text == b.text && a.caption == b.caption && a.icon == b.icon;
}
