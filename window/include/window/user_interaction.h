#pragma once
// Everything the commands ask of the user or tell the user goes through this
// interface: the file dialogs, the folder dialog, the import plan's dialog,
// the message boxes and the failure display. Each window implements it with
// its own dialogs; the tests answer with a script. Texts and paths are UTF-8
// (on Linux a path is the file system's bytes, as the core takes it).

#include <optional>
#include <string>
#include <vector>

namespace window {

class ImportReview;

// The icon of a Yes/No box: the extraction's question has none; the window's
// own questions (exit with replacements unsaved, a dropped picture) show the
// question icon.
enum class QuestionIcon { None, Question };

// The answer a Yes/No box gives to Enter: its default button. A question
// whose Yes loses work defaults to No.
enum class Answer { Yes, No };

// A name chosen in a save dialog that offers several file types, with the
// type left selected (one of the filters offered).
struct SaveChoice {
    std::string name;
    std::string type;
};

class UserInteraction {
public:
    virtual ~UserInteraction() = default;
    // Every file dialog is shown with the title, the file type (filter, a
    // pattern such as "*.gcf", shown as it stands) and the name (empty: an
    // empty name box) its command gives, whatever an earlier command left in
    // a dialog.
    //
    // A file name chosen in the open dialog, or nothing when cancelled. The
    // dialog accepts a typed name of a file that does not exist.
    virtual std::optional<std::string> openFileName(const std::string& title, const std::string& filter,
                                                    const std::string& initialName) = 0;
    // A file name chosen in the save dialog, or nothing when cancelled. The
    // dialog neither asks before an existing file is replaced nor adds an
    // extension.
    virtual std::optional<std::string> saveFileName(const std::string& title, const std::string& filter,
                                                    const std::string& initialName) = 0;
    // The save dialog offering filter first (selected at first) and then
    // otherTypes; nothing when cancelled. When the user picks another type,
    // the name's extension follows it (NameForType, names.h).
    virtual std::optional<SaveChoice> saveFileNameOfType(const std::string& title, const std::string& filter,
                                                         const std::vector<std::string>& otherTypes,
                                                         const std::string& initialName) = 0;
    // A folder chosen in a folder dialog that starts at initialFolder (or the
    // nearest folder above it that exists), or nothing when cancelled.
    virtual std::optional<std::string> folderName(const std::string& initialFolder) = 0;
    // Shows the import plan, modal; true when the user applies it. The dialog
    // changes the review (check boxes, the format choice) as the user acts.
    virtual bool reviewImport(ImportReview& review) = 0;
    // An OK-only box without icon, owned by the main window.
    virtual void message(const std::string& text, const std::string& caption) = 0;
    // A Yes/No box with the given icon and default button, owned by the main
    // window; true for Yes.
    virtual bool askYesNo(const std::string& text, const std::string& caption, QuestionIcon icon,
                          Answer defaultAnswer) = 0;
    // The application's failure box: stop icon, OK, the application title as
    // caption; the application's windows are disabled while it is shown.
    virtual void showFailure(const std::string& text) = 0;
};

// For runs without a user (screenshots, benchmarks): every dialog is
// cancelled, every question answered No, every message dismissed. What to do
// with a failure is left to the run.
class DecliningInteraction : public UserInteraction {
public:
    std::optional<std::string> openFileName(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    std::optional<std::string> saveFileName(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    std::optional<SaveChoice> saveFileNameOfType(const std::string&, const std::string&,
                                                 const std::vector<std::string>&, const std::string&) override {
        return {};
    }
    std::optional<std::string> folderName(const std::string&) override { return {}; }
    bool reviewImport(ImportReview&) override { return false; }
    void message(const std::string&, const std::string&) override {}
    bool askYesNo(const std::string&, const std::string&, QuestionIcon, Answer) override { return false; }
};

}  // namespace window
