/*
 * Starts the gcftool program as a child process, waits for it to end and returns its exit code
 * with the text it printed. Output goes to files in a temporary folder and is read only after the
 * child has ended, so there is no pipe to drain while it runs. On Windows the arguments are joined
 * into one quoted command line for CreateProcessW; elsewhere they are passed as an array to
 * posix_spawn, and the overload without an output path calls the one that takes it.
 */
#include "run_gcftool.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <stdexcept>

#include "skin/utf8_path.h"
#include "support/test_support.h"

namespace clitest {

namespace {
std::string readText(const std::string& path) {
    auto bytes = testsupport::readFile(path);
    return {bytes.begin(), bytes.end()};
}
}  // namespace

#ifdef _WIN32
namespace {
// CreateProcessW passes on only handles marked as inheritable, hence the security attributes. A
// failed open gives INVALID_HANDLE_VALUE, not null.
HANDLE inheritable(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{
        .nLength = sizeof(SECURITY_ATTRIBUTES), .lpSecurityDescriptor = nullptr, .bInheritHandle = TRUE};
    const HANDLE h = CreateFileW(skin::PathFromUtf8(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                 disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
    return h;
}
}  // namespace

// Backslashes are held back until the next character shows what they precede. The argument a\"b
// becomes "a\\\"b": one backslash before a quote turns into 1 * 2 + 1 = 3.
std::wstring QuotedArgument(const std::wstring& argument) {
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

std::wstring GcftoolCommandLine(const std::vector<std::string>& arguments) {
    std::wstring commandLine = QuotedArgument(skin::PathFromUtf8(GCFTOOL_PATH).wstring());
    for (const std::string& a : arguments) commandLine += L" " + QuotedArgument(skin::PathFromUtf8(a).wstring());
    return commandLine;
}

Outcome runGcftool(const std::vector<std::string>& arguments) {
    testsupport::TempDir capture;
    const std::string outPath = capture.file("stdout"), errPath = capture.file("stderr");

    std::wstring commandLine = GcftoolCommandLine(arguments);

    const HANDLE in = inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
    const BOOL started =
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // The child holds its own copies by now. Closing comes before the check so that a failed start
    // leaks no handles.
    CloseHandle(in);
    CloseHandle(out);
    CloseHandle(err);
    if (!started) throw std::runtime_error(std::string("cannot start ") + GCFTOOL_PATH);

    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Outcome outcome;
    outcome.exitCode = static_cast<int>(exitCode);
    outcome.out = readText(outPath);
    outcome.err = readText(errPath);
    return outcome;
}
#else
Outcome runGcftool(const std::vector<std::string>& arguments) {
    testsupport::TempDir capture;
    // The inner call leaves out empty, so it is filled from the file here, while capture still
    // keeps the folder alive.
    Outcome outcome = runGcftool(arguments, capture.file("stdout"));
    outcome.out = readText(capture.file("stdout"));
    return outcome;
}

Outcome runGcftool(const std::vector<std::string>& arguments, const std::string& outPath) {
    testsupport::TempDir capture;
    const std::string errPath = capture.file("stderr");

    std::vector<std::string> argvStrings{GCFTOOL_PATH};
    argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into argvStrings, which must not grow or change until the child is
    // started.
    for (auto& a : argvStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number instead of setting errno.
    if (spawned != 0) throw std::runtime_error("cannot start " + argvStrings[0]);

    int status = 0;
    if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("lost gcftool");
    Outcome outcome;
    // A child ended by a signal gives 128 plus the signal's number, as shells do: signal 9 gives
    // 137.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.err = readText(errPath);
    return outcome;
}

#endif

}  // namespace clitest
