// gcftool save, import and extract stopped by SIGINT, SIGTERM or SIGHUP at
// several points of a run: the program ends by the signal, and the folder it
// wrote into is as it was, or holds only whole files: an existing target
// keeps its bytes (a save stopped before its new skin is moved into place),
// extracted pictures are whole, and no temporary file is left.
//
// Where the signal lands is chosen, not timed: a signal sent after a share
// of a measured run lands anywhere on a loaded machine, or after the run.
// gcftool built with the tests has a stop for them (cli/test_stop_point.h): with
// ZORM_TEST_STOP_AFTER_RECORD=N it sends itself the signal numbered
// ZORM_TEST_SIGNAL right after it reports record N written, as a user's
// kill could. Each run is stopped after the first, a middle and the last
// record, the last being the whole new skin written but not yet in place,
// with unnamed temporary files and with named ones
// (ZORM_TEST_NAMED_TEMPORARY_FILES=1), which a stop could leave behind.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stopped_run_skin.h"
#include "support/skin_builder.h"
#include "support/test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

constexpr int kPictures = 12;  // 320 x 240 at 24 bits: records long enough to be copied by the system

struct Spawned {
    pid_t pid = -1;
};

// Runs gcftool with arguments, its environment with the variables in extra added.
Spawned start(const std::vector<std::string>& arguments, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> all{GCFTOOL_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> variables = extra;
    std::vector<char*> envp;
    for (char** v = environ; *v; ++v) envp.push_back(*v);
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    Spawned s;
    const int error = posix_spawn(&s.pid, GCFTOOL_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) s.pid = -1;
    return s;
}

int waitFor(const Spawned& s) {
    int status = 0;
    waitpid(s.pid, &status, 0);
    return status;
}

// Every file under folder by its path below it, with its bytes.
std::map<std::string, Bytes> contents(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    if (!fs::exists(folder)) return files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(item.path(), folder).string();
        files[name] = item.is_regular_file() ? testsupport::readFile(item.path().string()) : Bytes{};
    }
    return files;
}

// A name that is, or lies in, a hidden entry: what a temporary file is named.
bool hidden(const std::string& relative) {
    for (const fs::path& part : fs::path(relative)) {
        if (part.string().front() == '.') return true;
    }
    return false;
}

using Contents = std::map<std::string, Bytes>;

// A run of one command: the arguments, given the folder it writes into, and
// what that folder holds before it starts.
struct Command {
    std::function<std::vector<std::string>(const std::string& out)> arguments;
    Contents before;  // written into the folder before each run
    // What the folder holds once the run was stopped after record N, given
    // what the whole run wrote into it; none: what it held before (a save
    // stopped before its new skin is in place).
    std::function<Contents(int record, const Contents& written)> stoppedAfter;
};

class GcftoolInterruptTest : public ::testing::Test {
protected:
    void SetUp() override { skin_ = clitest::StoppedRunSkin(kPictures).writeTo(inputs_.file("large.gcf")); }

    // Runs command once to the end, then once per signal and record it is
    // stopped after, and checks the folder after each stop against what it
    // held before and what the whole run wrote.
    void interruptAtPoints(const Command& command) {
        const std::string whole = work_.file("whole");
        fs::create_directories(whole);
        const int status = waitFor(start(command.arguments(whole)));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the uninterrupted run failed";
        const Contents written = contents(whole);

        for (const bool named : {false, true}) {
            for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
                for (const int record : {0, kPictures / 2, kPictures - 1}) {
                    SCOPED_TRACE(std::string(sigabbrev_np(signal)) + " after record " + std::to_string(record) +
                                 (named ? ", named temporary files" : ""));
                    const std::string out = work_.file("run-" + std::to_string(named) + "-" + std::to_string(signal) +
                                                       "-" + std::to_string(record));
                    fs::create_directories(out);
                    for (const auto& [name, bytes] : command.before) testsupport::writeFile(out + "/" + name, bytes);

                    const Spawned run =
                        start(command.arguments(out), {"ZORM_TEST_STOP_AFTER_RECORD=" + std::to_string(record),
                                                       "ZORM_TEST_SIGNAL=" + std::to_string(signal),
                                                       "ZORM_TEST_NAMED_TEMPORARY_FILES=" + std::to_string(named)});
                    ASSERT_GT(run.pid, 0);
                    const int ended = waitFor(run);
                    ASSERT_TRUE(WIFSIGNALED(ended)) << "the run was not stopped: status " << ended;
                    EXPECT_EQ(WTERMSIG(ended), signal);

                    // Each file is as it was before, or as the whole run wrote it.
                    const Contents now = contents(out);
                    for (const auto& [name, bytes] : now) {
                        SCOPED_TRACE(name);
                        EXPECT_FALSE(hidden(name)) << "a temporary file was left";
                        const auto old = command.before.find(name);
                        const auto full = written.find(name);
                        const bool asBefore = old != command.before.end() && old->second == bytes;
                        const bool asWritten = full != written.end() && full->second == bytes;
                        EXPECT_TRUE(asBefore || asWritten) << "a file neither as before nor whole";
                    }
                    for (const auto& [name, bytes] : command.before) {
                        EXPECT_TRUE(fs::exists(out + "/" + name)) << name << " went missing";
                    }
                    // And exactly what the records written until the stop leave.
                    const Contents left = command.stoppedAfter ? command.stoppedAfter(record, written) : command.before;
                    EXPECT_TRUE(now == left) << "other files than the stop leaves";
                }
            }
        }
    }

    testsupport::TempDir inputs_;
    testsupport::TempDir work_;
    std::string skin_;
};

TEST_F(GcftoolInterruptTest, SaveOverAnExistingSkin) {
    Command save{.arguments =
                     [&](const std::string& out) {
                         return std::vector<std::string>{"save", skin_, out + "/new.gcf"};
                     },
                 .before = {{"new.gcf", Bytes(1000, 7)}},
                 .stoppedAfter = nullptr};
    interruptAtPoints(save);
}

TEST_F(GcftoolInterruptTest, ExtractIntoANewFolder) {
    Command extract{.arguments =
                        [&](const std::string& out) {
                            return std::vector<std::string>{"extract", skin_, out + "/pictures"};
                        },
                    .before = {},
                    // The folder and the pictures of the records up to the stop, each whole.
                    .stoppedAfter =
                        [](int record, const Contents& written) {
                            Contents left{{"pictures", Bytes{}}};
                            for (int i = 1; i <= record + 1; ++i) {
                                const std::string name = "pictures/Img-" + std::to_string(i) + ".bmp";
                                left[name] = written.at(name);
                            }
                            return left;
                        }};
    interruptAtPoints(extract);
}

TEST_F(GcftoolInterruptTest, ImportOverAnExistingSkin) {
    // The folder as extract writes it, with every tenth picture changed.
    const std::string folder = inputs_.file("edited");
    ASSERT_EQ(waitFor(start({"extract", skin_, folder})), 0);
    for (int i = 0; i < kPictures; i += 10) {
        testsupport::writeFile(
            folder + "/Img-" + std::to_string(i + 1) + ".bmp",
            testsupport::makeBmp(
                {.width = 320, .height = 240, .bitsPerPixel = 24, .seed = static_cast<unsigned char>(200 + i)}));
    }
    Command import{.arguments =
                       [&](const std::string& out) {
                           return std::vector<std::string>{"import", skin_, folder, out + "/new.gcf"};
                       },
                   .before = {{"new.gcf", Bytes(1000, 7)}},
                   .stoppedAfter = nullptr};
    interruptAtPoints(import);
    EXPECT_EQ(testsupport::listing(folder).size(), static_cast<size_t>(kPictures)) << "the folder read was changed";
}

}  // namespace
