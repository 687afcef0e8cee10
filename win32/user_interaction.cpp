#include "user_interaction.h"

#include <commdlg.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <stdexcept>
#include <vector>

#include "com_ref.h"
#include "import_dialog.h"
#include "wide_text.h"
#include "window/names.h"
#include "window/texts.h"

namespace win32 {

namespace {

// Long enough for any path Windows can open.
constexpr size_t kPathCapacity = 32768;

// "*.gcf" -> "*.gcf\0*.gcf\0": one filter whose text and pattern are the pattern.
std::wstring filterList(const std::vector<std::string>& patterns) {
    std::wstring list;
    for (const std::string& pattern : patterns) {
        const std::wstring wide = Widen(pattern);
        list += wide + L'\0' + wide + L'\0';
    }
    return list + L'\0';
}

bool isFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// path itself when it is a folder, or the nearest folder above it that
// exists; empty when none does.
std::wstring nearestFolder(std::wstring path) {
    while (!path.empty()) {
        while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
        if (isFolder(path)) return path;
        const size_t separator = path.find_last_of(L"\\/");
        if (separator == std::wstring::npos) return {};
        path.resize(separator == 2 && path[1] == L':' ? 3 : separator);
    }
    return {};
}

std::runtime_error dialogFailure(const char* what, unsigned long code) {
    return std::runtime_error(std::string(what) + " failed (code " + std::to_string(code) + ")");
}

// The folder dialog of older systems, when the item dialog cannot be made.
std::optional<std::string> browseForFolder(HWND owner, const std::wstring& start) {
    BROWSEINFOW browse{};
    browse.hwndOwner = owner;
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    browse.lpfn = [](HWND dialog, UINT message, LPARAM, LPARAM data) -> int {
        if (message == BFFM_INITIALIZED && data != 0) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
        return 0;
    };
    browse.lParam = start.empty() ? 0 : reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (chosen == nullptr) return std::nullopt;
    std::wstring path(MAX_PATH, L'\0');
    const bool named = SHGetPathFromIDListW(chosen, path.data()) != FALSE;
    CoTaskMemFree(chosen);
    if (!named) return std::nullopt;
    path.resize(wcslen(path.c_str()));
    return Narrow(path);
}

// Disables the shown, enabled top-level windows of this thread other than
// owner; the ones disabled.
std::vector<HWND> disableOtherWindows(HWND owner) {
    struct Walk {
        HWND owner;
        std::vector<HWND> found;
    } walk{owner, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& found = *reinterpret_cast<Walk*>(data);
            if (window != found.owner && IsWindowVisible(window) && IsWindowEnabled(window))
                found.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walk));
    for (const HWND window : walk.found) EnableWindow(window, FALSE);
    return walk.found;
}

}  // namespace

std::optional<Win32UserInteraction::Chosen> Win32UserInteraction::runFileDialog(bool save, const std::string& title,
                                                                                const std::vector<std::string>& filters,
                                                                                const std::string& initialName,
                                                                                std::wstring& folder) {
    const std::wstring filter = filterList(filters);
    const std::wstring caption = Widen(title);
    std::wstring file = Widen(initialName);
    if (file.size() >= kPathCapacity) file.clear();
    file.resize(kPathCapacity, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner_;
    dialog.hInstance = instance_;
    dialog.lpstrTitle = caption.c_str();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    // A name with a folder opens there; otherwise the folder last left.
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    // No OFN_FILEMUSTEXIST, OFN_OVERWRITEPROMPT or default extension: the
    // commands judge the name themselves. The process's current folder stays.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!chosen) {
        const DWORD error = CommDlgExtendedError();
        if (error != 0) throw dialogFailure(save ? "The save dialog" : "The open dialog", error);
        return std::nullopt;
    }
    const std::wstring name(file.c_str());
    if (dialog.nFileOffset > 0 && dialog.nFileOffset <= name.size()) folder = name.substr(0, dialog.nFileOffset);
    const size_t type = dialog.nFilterIndex >= 1 ? dialog.nFilterIndex - 1 : 0;
    return Chosen{Narrow(name), type};
}

std::optional<std::string> Win32UserInteraction::openFileName(const std::string& title, const std::string& filter,
                                                              const std::string& initialName) {
    const std::optional<Chosen> chosen = runFileDialog(false, title, {filter}, initialName, openFolder_);
    if (!chosen) return std::nullopt;
    return chosen->name;
}

std::optional<std::string> Win32UserInteraction::saveFileName(const std::string& title, const std::string& filter,
                                                              const std::string& initialName) {
    const std::optional<Chosen> chosen = runFileDialog(true, title, {filter}, initialName, saveFolder_);
    if (!chosen) return std::nullopt;
    return chosen->name;
}

std::optional<window::SaveChoice> Win32UserInteraction::saveFileNameOfType(const std::string& title,
                                                                           const std::string& filter,
                                                                           const std::vector<std::string>& otherTypes,
                                                                           const std::string& initialName) {
    std::vector<std::string> filters{filter};
    filters.insert(filters.end(), otherTypes.begin(), otherTypes.end());
    const std::optional<Chosen> chosen = runFileDialog(true, title, filters, initialName, saveFolder_);
    if (!chosen) return std::nullopt;
    const std::string& type = filters[chosen->type < filters.size() ? chosen->type : 0];
    // The name's extension follows the type picked. Taken as the dialog
    // closes: a hook that changed the name box at once would cost the
    // system's current dialog its looks.
    return window::SaveChoice{window::NameForType(chosen->name, filter, type), type};
}

std::optional<std::string> Win32UserInteraction::folderName(const std::string& initialFolder) {
    const std::wstring start = nearestFolder(Widen(initialFolder));
    ComRef<IFileOpenDialog> dialog;
    if (FAILED(
            CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog, dialog.out())))
        return browseForFolder(owner_, start);
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
    if (!start.empty()) {
        ComRef<IShellItem> folder;
        if (SUCCEEDED(SHCreateItemFromParsingName(start.c_str(), nullptr, IID_IShellItem, folder.out())))
            dialog->SetFolder(folder.get());
    }
    const HRESULT shown = dialog->Show(owner_);
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
    if (FAILED(shown)) throw dialogFailure("The folder dialog", static_cast<unsigned long>(shown));
    ComRef<IShellItem> result;
    wchar_t* path = nullptr;
    const HRESULT named = dialog->GetResult(result.typedOut());
    if (FAILED(named)) throw dialogFailure("The folder dialog", static_cast<unsigned long>(named));
    const HRESULT pathed = result->GetDisplayName(SIGDN_FILESYSPATH, &path);
    if (FAILED(pathed)) throw dialogFailure("The folder dialog", static_cast<unsigned long>(pathed));
    const std::string chosen = Narrow(path);
    CoTaskMemFree(path);
    return chosen;
}

bool Win32UserInteraction::reviewImport(window::ImportReview& review) {
    return RunImportDialog(instance_, owner_, review, *this);
}

void Win32UserInteraction::message(const std::string& text, const std::string& caption) {
    MessageBoxW(owner_, Widen(text).c_str(), Widen(caption).c_str(), MB_OK);
}

bool Win32UserInteraction::askYesNo(const std::string& text, const std::string& caption, window::QuestionIcon icon,
                                    window::Answer defaultAnswer) {
    const UINT style = MB_YESNO | (icon == window::QuestionIcon::Question ? MB_ICONQUESTION : 0) |
                       (defaultAnswer == window::Answer::No ? MB_DEFBUTTON2 : MB_DEFBUTTON1);
    return MessageBoxW(owner_, Widen(text).c_str(), Widen(caption).c_str(), style) == IDYES;
}

void Win32UserInteraction::showFailure(const std::string& text) {
    const std::wstring shown = Widen(text);
    const std::wstring title = Widen(window::text::kApplicationTitle);
    if (owner_ == nullptr || !IsWindow(owner_)) {
        // Before the main window exists: a box of its own over the whole thread.
        MessageBoxW(nullptr, shown.c_str(), title.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
        return;
    }
    // Owned by the main window, which the box disables and activates again as
    // it closes: after an ownerless box no window is active, and keys reach
    // none until a click. The program's other windows are disabled with it.
    const HWND active = GetActiveWindow();
    const HWND focus = GetFocus();
    const std::vector<HWND> disabled = disableOtherWindows(owner_);
    MessageBoxW(owner_, shown.c_str(), title.c_str(), MB_OK | MB_ICONSTOP | MB_APPLMODAL);
    for (const HWND window : disabled)
        if (IsWindow(window)) EnableWindow(window, TRUE);
    // Back to the window the failure came from (the overview, say), with the
    // keyboard focus where it was.
    if (active != nullptr && IsWindow(active) && IsWindowVisible(active) && IsWindowEnabled(active)) {
        SetActiveWindow(active);
        if (focus != nullptr && IsWindow(focus) && (focus == active || IsChild(active, focus))) SetFocus(focus);
    }
}

}  // namespace win32
