// gcftool.exe ended from outside in the middle of a large save, import and
// extract: by TerminateProcess (what ending a task does, with no chance for
// the program to clean up) and by a Ctrl+C sent to its console. Each run is
// stopped at a known record (ZORM_TEST_STOP_AFTER_RECORD, cli/test_stop_point.h)
// and ended there. Afterwards the folder it wrote into holds what it held
// before plus whole files only: no temporary file is left, an existing target
// keeps its bytes.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_gcftool.h"
#include "skin/utf8_path.h"
#include "stopped_run_skin.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

constexpr int kPictures = 40;  // 320 x 240 at 24 bits: about 9 MB
constexpr DWORD kWaitMilliseconds = 120'000;

// A gcftool run told to stop after a record, with its standard error read
// through a pipe. Shares the test's console, so that a console event reaches
// both.
class StoppedRun {
public:
    StoppedRun(const std::vector<std::string>& arguments, int stopAfterRecord) {
        if (!haveConsole) {
            // A console of the test's own for Ctrl+C: a Wine program started
            // from a shell has a stand-in that takes no console events.
            FreeConsole();
            haveConsole = AllocConsole() != FALSE;
            // The test takes every Ctrl+C it sends as its own too, at a time
            // of the system's choosing: it lets each pass. (A handler, unlike
            // ignoring them, is not handed on to the runs it starts.)
            SetConsoleCtrlHandler([](DWORD event) -> BOOL { return event == CTRL_C_EVENT; }, TRUE);
        }
        std::wstring commandLine = clitest::GcftoolCommandLine(arguments);

        SECURITY_ATTRIBUTES inherit{.nLength = sizeof inherit, .lpSecurityDescriptor = nullptr, .bInheritHandle = TRUE};
        HANDLE errWrite = nullptr;
        if (!CreatePipe(&errRead_, &errWrite, &inherit, 0)) return;
        SetHandleInformation(errRead_, HANDLE_FLAG_INHERIT, 0);
        const HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       &inherit, OPEN_EXISTING, 0, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = nul;
        startup.hStdOutput = nul;
        startup.hStdError = errWrite;
        const std::wstring record = std::to_wstring(stopAfterRecord);
        SetEnvironmentVariableW(L"ZORM_TEST_STOP_AFTER_RECORD", record.c_str());
        PROCESS_INFORMATION started{};
        if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                           &started)) {
            process_ = started.hProcess;
            CloseHandle(started.hThread);
        }
        SetEnvironmentVariableW(L"ZORM_TEST_STOP_AFTER_RECORD", nullptr);
        CloseHandle(errWrite);
        CloseHandle(nul);
    }
    ~StoppedRun() {
        if (process_ != nullptr) {
            TerminateProcess(process_, 1);
            WaitForSingleObject(process_, kWaitMilliseconds);
            CloseHandle(process_);
        }
        if (errRead_ != nullptr) CloseHandle(errRead_);
    }
    StoppedRun(const StoppedRun&) = delete;
    StoppedRun& operator=(const StoppedRun&) = delete;

    // Reads standard error until the run says it stopped; false when it
    // ended first (what it wrote is in err()).
    bool waitUntilStopped() {
        if (process_ == nullptr) return false;
        char buffer[512];
        DWORD got = 0;
        while (ReadFile(errRead_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            err_.append(buffer, got);
            if (err_.find("gcftool: stopped after record") != std::string::npos) return true;
        }
        return false;
    }

    // Ends the run as a task manager does; its exit status.
    DWORD terminate() {
        TerminateProcess(process_, 1);
        return waitForEnd();
    }

    // A Ctrl+C pressed in the console the run shares with this test; the
    // run's exit status.
    DWORD pressCtrlC() {
        if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) return STILL_ACTIVE;
        return waitForEnd();
    }

    const std::string& err() const { return err_; }

    // The run's exit status once it has ended by itself.
    DWORD waitForEnd() {
        if (WaitForSingleObject(process_, kWaitMilliseconds) != WAIT_OBJECT_0) return STILL_ACTIVE;
        DWORD status = 0;
        GetExitCodeProcess(process_, &status);
        CloseHandle(process_);
        process_ = nullptr;
        return status;
    }

private:
    static inline bool haveConsole = false;
    HANDLE process_ = nullptr;
    HANDLE errRead_ = nullptr;
    std::string err_;
};

// Every file under folder by its path below it, with its bytes.
std::map<std::string, Bytes> contents(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    if (!fs::exists(folder)) return files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string name = skin::Utf8FromPath(fs::relative(item.path(), folder));
        files[name] = item.is_regular_file() ? testsupport::readFile(skin::Utf8FromPath(item.path())) : Bytes{};
    }
    return files;
}

// A temporary file is named ".NAME.zsm-XXXXXX".
bool temporary(const std::string& relative) {
    for (const fs::path& part : skin::PathFromUtf8(relative))
        if (skin::Utf8FromPath(part).front() == '.') return true;
    return false;
}

bool underWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// How a run is ended from outside.
enum class Ending { Terminated, CtrlC };

struct Command {
    std::function<std::vector<std::string>(const std::string& out)> arguments;
    std::map<std::string, Bytes> before;  // in the folder before each run
    int records;                          // written by a whole run
    std::vector<int> stops;               // the records (from 0) to end it after
};

class GcftoolKilledRunTest : public ::testing::TestWithParam<Ending> {
protected:
    void SetUp() override { skin_ = clitest::StoppedRunSkin(kPictures).writeTo(inputs_.file("large.gcf")); }

    // Runs command to the end once, then stops it after each of its stops,
    // ending it each time as the test's parameter says; then checks the
    // folder against what it held before and what the whole run wrote.
    void endAtRecords(const Command& command) {
        const std::string whole = work_.file("whole");
        fs::create_directories(whole);
        {
            StoppedRun run(command.arguments(whole), command.records);
            EXPECT_FALSE(run.waitUntilStopped()) << "a whole run reported more records than expected";
            ASSERT_EQ(run.waitForEnd(), 0u) << run.err();
        }
        const std::map<std::string, Bytes> written = contents(whole);

        for (const int record : command.stops) {
            SCOPED_TRACE("ended after record " + std::to_string(record));
            const std::string out = work_.file("run-" + std::to_string(record));
            fs::create_directories(out);
            for (const auto& [name, bytes] : command.before) testsupport::writeFile(out + "/" + name, bytes);

            StoppedRun run(command.arguments(out), record);
            ASSERT_TRUE(run.waitUntilStopped()) << run.err();
            if (GetParam() == Ending::Terminated) {
                EXPECT_EQ(run.terminate(), 1u);
            } else {
                // Wine's own handling of the event ends the program with 0.
                const DWORD status = run.pressCtrlC();
                EXPECT_TRUE(status == STATUS_CONTROL_C_EXIT || (underWine() && status == 0)) << status;
            }

            // Each file is as it was before, or as the whole run wrote it.
            for (const auto& [name, bytes] : contents(out)) {
                SCOPED_TRACE(name);
                EXPECT_FALSE(temporary(name)) << "a temporary file was left";
                const auto old = command.before.find(name);
                const auto now = written.find(name);
                const bool asBefore = old != command.before.end() && old->second == bytes;
                const bool asWritten = now != written.end() && now->second == bytes;
                EXPECT_TRUE(asBefore || asWritten) << "a file neither as before nor whole";
            }
            for (const auto& [name, bytes] : command.before) {
                EXPECT_EQ(testsupport::readFile(out + "/" + name), bytes) << name << " was changed";
            }
        }
    }

    testsupport::TempDir inputs_;
    testsupport::TempDir work_;
    std::string skin_;
};

TEST_P(GcftoolKilledRunTest, SaveOverAnExistingSkin) {
    endAtRecords({.arguments =
                      [&](const std::string& out) {
                          return std::vector<std::string>{"save", skin_, out + "/new.gcf"};
                      },
                  .before = {{"new.gcf", Bytes(1000, 7)}},
                  .records = kPictures,
                  .stops = {0, kPictures / 2, kPictures - 1}});
}

TEST_P(GcftoolKilledRunTest, ExtractIntoANewFolder) {
    endAtRecords({.arguments =
                      [&](const std::string& out) {
                          return std::vector<std::string>{"extract", skin_, out + "/pictures"};
                      },
                  .before = {},
                  .records = kPictures,
                  .stops = {0, kPictures / 2, kPictures - 1}});
}

TEST_P(GcftoolKilledRunTest, ImportOverAnExistingSkin) {
    // The folder as extract writes it, with every tenth picture changed.
    const std::string folder = inputs_.file("edited");
    {
        StoppedRun run({"extract", skin_, folder}, kPictures);
        ASSERT_FALSE(run.waitUntilStopped());
        ASSERT_EQ(run.waitForEnd(), 0u) << run.err();
    }
    for (int i = 0; i < kPictures; i += 10) {
        testsupport::writeFile(
            folder + "/Img-" + std::to_string(i + 1) + ".bmp",
            testsupport::makeBmp(
                {.width = 320, .height = 240, .bitsPerPixel = 24, .seed = static_cast<unsigned char>(200 + i)}));
    }
    // Stopped while the new skin's records are written, after the skin was
    // loaded and the folder's pictures read.
    endAtRecords({.arguments =
                      [&](const std::string& out) {
                          return std::vector<std::string>{"import", skin_, folder, out + "/new.gcf"};
                      },
                  .before = {{"new.gcf", Bytes(1000, 7)}},
                  .records = kPictures,
                  .stops = {0, kPictures / 2, kPictures - 1}});
    EXPECT_EQ(testsupport::listing(folder).size(), static_cast<size_t>(kPictures)) << "the folder read was changed";
}

INSTANTIATE_TEST_SUITE_P(Endings, GcftoolKilledRunTest, ::testing::Values(Ending::Terminated, Ending::CtrlC),
                         [](const ::testing::TestParamInfo<Ending>& ending) {
                             return ending.param == Ending::Terminated ? std::string("TerminateProcess")
                                                                       : std::string("CtrlC");
                         });

}  // namespace
