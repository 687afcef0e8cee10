// Opens a file as Explorer does on a double-click, from the current user's
// classes, and reports what the program started for it shows:
//   shell_open.exe FILE
// reads the extension's ProgID from HKCU\Software\Classes\.EXT, that ProgID's
// shell\open\command, replaces %1 with FILE and starts the command line with
// CreateProcessW. It then waits for the started program's first box, prints
// its caption and text, answers it, prints the title of the program's main
// window (the box's owner) and, once the box has gone, closes that window as
// its close box would. Prints each step on a line of its own:
//   command: "C:\...\zorm-skin-manager.exe" "C:\...\night.gcf"
//   box: Info: Done. File was opened!
//   window: ZORM Skin Manager v1.1
//   exit: 0
// Exit status 0 when every step happened, 1 otherwise (with the reason on
// standard error). Used by scripts/check-windows-installer.sh under Wine,
// whose own `start` reads the machine's classes only.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWaitMilliseconds = 60'000;

std::optional<std::wstring> userClassValue(const std::wstring& key) {
    const std::wstring path = L"Software\\Classes\\" + key;
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    std::wstring value(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value.data(), &bytes) !=
        ERROR_SUCCESS)
        return std::nullopt;
    value.resize(wcslen(value.c_str()));
    return value;
}

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    narrow.resize(strlen(narrow.c_str()));
    return narrow;
}

void print(const char* label, const std::wstring& text) {
    std::printf("%s: %s\n", label, utf8(text).c_str());
    std::fflush(stdout);
}

int fail(const char* why) {
    std::fprintf(stderr, "shell_open: %s\n", why);
    return 1;
}

std::wstring windowText(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

std::wstring className(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

struct ProcessWindows {
    DWORD processId;
    std::vector<HWND> windows;
};

// The visible top-level windows of one process.
std::vector<HWND> visibleWindowsOf(DWORD processId) {
    ProcessWindows found{processId, {}};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* search = reinterpret_cast<ProcessWindows*>(parameter);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == search->processId && IsWindowVisible(window)) search->windows.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

// A message box is a dialog (class #32770).
HWND waitForBox(DWORD processId, HANDLE process) {
    for (DWORD waited = 0; waited < kWaitMilliseconds; waited += 100) {
        for (HWND window : visibleWindowsOf(processId))
            if (className(window) == L"#32770") return window;
        if (WaitForSingleObject(process, 100) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

// Waits until the answered box has closed, so that the close below reaches
// the window as a click on its close box would: with no box up.
bool waitUntilGone(HWND box, HANDLE process) {
    for (DWORD waited = 0; waited < kWaitMilliseconds; waited += 100) {
        if (!IsWindow(box) || !IsWindowVisible(box)) return true;
        if (WaitForSingleObject(process, 100) == WAIT_OBJECT_0) return false;
    }
    return false;
}

// Every top-level window of the process, shown or not, for the reason of a
// failure: a program that did not end shows what it still has.
void listWindowsOf(DWORD processId) {
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != static_cast<DWORD>(parameter)) return TRUE;
            std::fprintf(stderr, "shell_open: window %p, %s, class %s, title \"%s\"\n", static_cast<void*>(window),
                         IsWindowVisible(window) ? "shown" : "hidden", utf8(className(window)).c_str(),
                         utf8(windowText(window)).c_str());
            return TRUE;
        },
        static_cast<LPARAM>(processId));
}

// The box's text: its static controls that hold text, one after another.
std::wstring boxText(HWND box) {
    std::wstring text;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (_wcsicmp(className(child).c_str(), L"Static") != 0) continue;
        const std::wstring part = windowText(child);
        if (part.empty()) continue;
        if (!text.empty()) text += L' ';
        text += part;
    }
    return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return fail("usage: shell_open.exe FILE");
    const std::wstring file = argv[1];
    const size_t dot = file.find_last_of(L'.');
    if (dot == std::wstring::npos) return fail("the file has no extension");
    const std::optional<std::wstring> progId = userClassValue(file.substr(dot));
    if (!progId || progId->empty()) return fail("the extension names no ProgID in the user's classes");
    std::optional<std::wstring> command = userClassValue(*progId + L"\\shell\\open\\command");
    if (!command) return fail("the ProgID has no open command");
    const size_t placeholder = command->find(L"%1");
    if (placeholder == std::wstring::npos) return fail("the open command does not pass the file (%1)");
    command->replace(placeholder, 2, file);
    print("command", *command);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command->data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return fail("the open command does not start");
    CloseHandle(started.hThread);

    HWND box = waitForBox(started.dwProcessId, started.hProcess);
    if (box == nullptr) return fail("the program showed no box");
    print("box", windowText(box) + L": " + boxText(box));
    // The box is owned by the window it speaks for, the program's main one;
    // any other top-level window of the program (About, hidden) is not it.
    HWND main = GetWindow(box, GW_OWNER);
    DWORD mainProcess = 0;
    if (main != nullptr) GetWindowThreadProcessId(main, &mainProcess);
    if (main == nullptr || mainProcess != started.dwProcessId) return fail("the box has no owner window");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    if (!waitUntilGone(box, started.hProcess)) return fail("the box did not close when answered");

    if (!IsWindowVisible(main)) return fail("the program's window is not shown");
    print("window", windowText(main));
    PostMessageW(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(started.hProcess, kWaitMilliseconds) != WAIT_OBJECT_0) {
        listWindowsOf(started.dwProcessId);
        return fail(IsWindow(main) ? "the program's window stayed when closed"
                                   : "the program did not end when its window was closed");
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(started.hProcess, &exitCode);
    CloseHandle(started.hProcess);
    std::printf("exit: %lu\n", static_cast<unsigned long>(exitCode));
    return exitCode == 0 ? 0 : 1;
}
