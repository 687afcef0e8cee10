#include "scripted_interaction.h"

#include <QTest>

std::optional<QString> ScriptedInteraction::nextFile(DialogRequest request) {
    dialogs.push_back(std::move(request));
    if (fileAnswers.empty()) {
        ++unanswered;
        return std::nullopt;
    }
    // An empty answer stands for a cancelled dialog. Built without copying an
    // optional QString, on which GCC 12 warns falsely (-Wmaybe-uninitialized).
    const bool cancelled = !fileAnswers.front().has_value();
    const QString chosen = cancelled ? QString() : *fileAnswers.front();
    fileAnswers.pop_front();
    if (cancelled) return std::nullopt;
    return chosen;
}

std::optional<QString> ScriptedInteraction::openFileName(const QString& filter, const QString& initialName) {
    return nextFile({.kind = DialogRequest::Open, .filter = filter, .initialName = initialName});
}

std::optional<QString> ScriptedInteraction::saveFileName(const QString& filter, const QString& initialName) {
    return nextFile({.kind = DialogRequest::Save, .filter = filter, .initialName = initialName});
}

std::optional<SaveChoice> ScriptedInteraction::saveFileNameOfType(const QString& filter, const QStringList& otherTypes,
                                                                  const QString& initialName) {
    const std::optional<QString> name =
        nextFile({.kind = DialogRequest::Save, .filter = filter, .initialName = initialName, .otherTypes = otherTypes});
    QString type = filter;
    if (!typeAnswers.empty()) {
        type = typeAnswers.front();
        typeAnswers.pop_front();
    }
    if (!name) return std::nullopt;
    return SaveChoice{*name, type};
}

std::optional<QString> ScriptedInteraction::folderName(const QString& initialFolder) {
    return nextFile({.kind = DialogRequest::Folder, .filter = QString(), .initialName = initialFolder});
}

bool ScriptedInteraction::reviewImport(ImportDialog& dialog) {
    ++importDialogsShown;
    if (!importScript) {
        ++unanswered;
        return false;
    }
    return importScript(dialog);
}

void ScriptedInteraction::show(ShownBox box) {
    boxes.push_back(box);
    if (whileShown) whileShown(box);
}

void ScriptedInteraction::message(const QString& text, const QString& caption) {
    show({.kind = ShownBox::Message, .text = text, .caption = caption});
}

bool ScriptedInteraction::askYesNo(const QString& text, const QString& caption) {
    show({.kind = ShownBox::Question, .text = text, .caption = caption});
    if (yesNoAnswers.empty()) {
        ++unanswered;
        return false;
    }
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

void ScriptedInteraction::showFailure(const QString& text) {
    show({.kind = ShownBox::Failure, .text = text, .caption = kApplicationTitle});
}

std::vector<ShownBox> ScriptedInteraction::failures() const {
    std::vector<ShownBox> found;
    for (const ShownBox& box : boxes)
        if (box.kind == ShownBox::Failure) found.push_back(box);
    return found;
}

char* toString(const ShownBox& box) {
    static const char* const kinds[] = {"message", "question", "failure"};
    return QTest::toString(QStringLiteral("%1 [%2] \"%3\"").arg(kinds[box.kind], box.caption, box.text));
}

bool operator==(const ShownBox& a, const ShownBox& b) {
    return a.kind == b.kind && a.text == b.text && a.caption == b.caption;
}
