#pragma once
// The dialogs and boxes of the Win32 window: the system's open and save
// dialogs (default options: the open dialog accepts a typed name of a file
// that does not exist, the save dialog neither asks before replacing a file
// nor adds an extension; each keeps the folder last chosen in it), the folder
// dialog, the import plan's dialog, and message boxes owned by the main
// window. The failure box is owned by the main window too, and every window
// of the program is disabled while it is shown.

#include <windows.h>

#include <string>

#include "window/user_interaction.h"

namespace win32 {

class Win32UserInteraction final : public window::UserInteraction {
public:
    explicit Win32UserInteraction(HINSTANCE instance) : instance_(instance) {}

    // The main window, once it exists: the owner of dialogs and boxes.
    void setOwner(HWND owner) { owner_ = owner; }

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

private:
    struct Chosen {
        std::string name;
        size_t type;  // index of the filter left selected
    };
    std::optional<Chosen> runFileDialog(bool save, const std::string& title, const std::vector<std::string>& filters,
                                        const std::string& initialName, std::wstring& folder);

    HINSTANCE instance_;
    HWND owner_ = nullptr;
    // The folder each dialog was last left in: the open dialog (Open,
    // Upload) and the save dialog (Save as, Download).
    std::wstring openFolder_;
    std::wstring saveFolder_;
};

}  // namespace win32
