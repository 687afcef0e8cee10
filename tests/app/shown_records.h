#pragma once
// The Qt window's tests answer the window with the scripted dialogs every
// window test uses (support/scripted_dialogs.h). Here its records are read as
// the user reads them (QString), and the import review is played in the real
// import dialog.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "support/scripted_dialogs.h"

class ImportDialog;

using testsupport::ScriptedDialogs;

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

// The boxes shown so far, in order; a failure box carries the window's title
// as its caption, as the failure display shows it.
std::vector<ShownBox> BoxesOf(const ScriptedDialogs& ui);
std::vector<ShownBox> FailuresOf(const ScriptedDialogs& ui);
// The file and folder dialogs shown so far, in order.
std::vector<DialogRequest> DialogsOf(const ScriptedDialogs& ui);
// How many import reviews were shown.
int ImportDialogsShown(const ScriptedDialogs& ui);

// Plays the user's part in the real import dialog, built over the command's
// review but not shown; script returns true for Apply.
void ScriptImportDialog(ScriptedDialogs& ui, std::function<bool(ImportDialog&)> script);

// Lets QCOMPARE print boxes.
char* toString(const ShownBox& box);
bool operator==(const ShownBox& a, const ShownBox& b);
