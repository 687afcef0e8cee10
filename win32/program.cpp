// Entry point of the Win32 window: reads the command line (`[SKIN]`,
// `--version`, `--help`), creates the main window and the hidden About
// window, opens the skin named on the command line once the window shows,
// and runs the event loop. A failure while the windows are created is shown
// in the failure box, and the run ends with status 0.
//
// The program is a windows program without a console of its own: --version,
// --help and a bad command line write to the standard output or error it was
// given (a pipe, a file, or the console of the command prompt that started
// it); with none at all the text is shown in a box.

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

#include "main_window.h"
#include "user_interaction.h"
#include "wide_text.h"
#include "window/failure_display.h"
#include "window/startup.h"
#include "window/texts.h"

namespace {

std::vector<std::string> commandLineArguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (wide == nullptr) return arguments;
    // The first is the program's own name.
    for (int i = 1; i < count; ++i) arguments.push_back(win32::Narrow(wide[i]));
    LocalFree(wide);
    return arguments;
}

bool writeTo(HANDLE handle, const std::string& text) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // A console takes UTF-16 whatever its code page.
        const std::wstring wide = win32::Widen(text);
        DWORD written = 0;
        return WriteConsoleW(handle, wide.c_str(), static_cast<DWORD>(wide.size()), &written, nullptr) != FALSE;
    }
    // A pipe or a file gets UTF-8 with LF line ends, as gcftool writes.
    DWORD written = 0;
    return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != FALSE &&
           written == text.size();
}

// Writes text to the standard output or error (which), else to the console
// of the program that started this one, else in a box.
void tell(DWORD which, const std::string& text, UINT boxIcon) {
    if (writeTo(GetStdHandle(which), text)) return;
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
        const bool written = writeTo(console, text);
        if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
        FreeConsole();
        if (written) return;
    }
    MessageBoxW(nullptr, win32::Widen(text).c_str(), win32::Widen(window::text::kApplicationTitle).c_str(),
                MB_OK | boxIcon);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    const window::StartupArguments startup = window::ParseStartupArguments(commandLineArguments());
    if (startup.version) {
        tell(STD_OUTPUT_HANDLE, "zorm-skin-manager " ZORM_VERSION "\n", 0);
        return 0;
    }
    if (startup.help) {
        tell(STD_OUTPUT_HANDLE, std::string(window::text::kStartupUsage), 0);
        return 0;
    }
    if (!startup.error.empty()) {
        tell(STD_ERROR_HANDLE, "zorm-skin-manager: " + startup.error + "\n" + std::string(window::text::kStartupUsage),
             MB_ICONSTOP);
        return 2;
    }

    // The shell's dialogs (folders) and the imaging component (the logo) are COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    win32::Win32UserInteraction interaction(instance);
    int status = 0;
    {
        std::unique_ptr<win32::TForm1> form;
        try {
            form = std::make_unique<win32::TForm1>(instance, interaction);
        } catch (...) {
            // A window that cannot be created ends the run after the failure box.
            window::ShowCurrentFailure(interaction);
        }
        if (form) {
            interaction.setOwner(form->handle());
            form->show(showCommand);
            if (startup.skin) form->openAtStartup(window::StartupSkinPath(*startup.skin));
            status = win32::RunMessageLoop(*form);
        }
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return status;
}
