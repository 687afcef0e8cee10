// gcftool save, import and extract stopped by SIGINT, SIGTERM or SIGHUP at
// several points of a run on a large skin: the program ends by the signal
// (or has finished), and the folder it wrote into is as it was, or holds
// only whole files: an existing target keeps its bytes or holds the whole new
// skin, extracted pictures are whole, and no temporary file is left.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/skin_builder.h"
#include "support/test_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

constexpr int kPictures = 120;  // 320 x 240 at 24 bits: about 28 MB

struct Spawned {
    pid_t pid = -1;
};

Spawned start(const std::vector<std::string>& arguments) {
    std::vector<std::string> all{GCFTOOL_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Spawned s;
    const int error = posix_spawn(&s.pid, GCFTOOL_PATH, &actions, nullptr, argv.data(), environ);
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

// A run of one command: the arguments, given the folder it writes into, and
// what that folder holds before it starts.
struct Command {
    std::function<std::vector<std::string>(const std::string& out)> arguments;
    std::map<std::string, Bytes> before;  // written into the folder before each run
};

class GcftoolInterruptTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::SkinBuilder builder;
        builder.objects(12);
        for (int i = 0; i < kPictures; ++i) {
            builder.addPicture({.width = 320,
                                .height = 240,
                                .bitsPerPixel = 24,
                                .extraBytes = i % 10 == 0 ? 3u : 0u,
                                .seed = static_cast<unsigned char>(i)});
        }
        skin_ = builder.build().writeTo(inputs_.file("large.gcf"));
    }

    // Runs command once to the end, then once per signal and point, stopping
    // it after that share of the run's time, and checks the folder after
    // each stop against what it held before and what the whole run wrote.
    void interruptAtPoints(const Command& command) {
        const std::string whole = work_.file("whole");
        fs::create_directories(whole);
        const auto begun = std::chrono::steady_clock::now();
        const int status = waitFor(start(command.arguments(whole)));
        const auto duration = std::chrono::steady_clock::now() - begun;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the uninterrupted run failed";
        const std::map<std::string, Bytes> written = contents(whole);

        // A loaded machine can make the timed run slower than the ones that
        // follow, so that late stops come after their run ended; each round
        // then stops the runs twice as early, until enough were stopped.
        int stopped = 0;
        double scale = 1.0;
        for (int round = 0; round < 4 && stopped < 6; ++round, scale /= 2) {
            for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
                for (const double point : {0.05, 0.3, 0.6, 0.9}) {
                    const double share = point * scale;
                    SCOPED_TRACE(std::string(sigabbrev_np(signal)) + " after " + std::to_string(share) + " of the run");
                    const std::string out = work_.file("run-" + std::to_string(round) + "-" + std::to_string(signal) +
                                                       "-" + std::to_string(point));
                    fs::create_directories(out);
                    for (const auto& [name, bytes] : command.before) testsupport::writeFile(out + "/" + name, bytes);

                    const Spawned run = start(command.arguments(out));
                    ASSERT_GT(run.pid, 0);
                    const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(duration * share);
                    const timespec pause{.tv_sec = static_cast<time_t>(wait.count() / 1000000000),
                                         .tv_nsec = static_cast<long>(wait.count() % 1000000000)};
                    nanosleep(&pause, nullptr);
                    kill(run.pid, signal);
                    const int ended = waitFor(run);
                    if (WIFSIGNALED(ended)) {
                        EXPECT_EQ(WTERMSIG(ended), signal);
                        ++stopped;
                    } else {
                        EXPECT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << "status " << ended;
                    }

                    // Each file is as it was before, or as the whole run wrote it.
                    for (const auto& [name, bytes] : contents(out)) {
                        SCOPED_TRACE(name);
                        EXPECT_FALSE(hidden(name)) << "a temporary file was left";
                        const auto old = command.before.find(name);
                        const auto now = written.find(name);
                        const bool asBefore = old != command.before.end() && old->second == bytes;
                        const bool asWritten = now != written.end() && now->second == bytes;
                        EXPECT_TRUE(asBefore || asWritten) << "a file neither as before nor whole";
                    }
                    for (const auto& [name, bytes] : command.before) {
                        EXPECT_TRUE(fs::exists(out + "/" + name)) << name << " went missing";
                    }
                }
            }
        }
        // Most stops must land inside the run, or the test shows nothing.
        EXPECT_GE(stopped, 6) << "too few runs were stopped before they ended";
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
                 .before = {{"new.gcf", Bytes(1000, 7)}}};
    interruptAtPoints(save);
}

TEST_F(GcftoolInterruptTest, ExtractIntoANewFolder) {
    Command extract{.arguments =
                        [&](const std::string& out) {
                            return std::vector<std::string>{"extract", skin_, out + "/pictures"};
                        },
                    .before = {}};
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
                   .before = {{"new.gcf", Bytes(1000, 7)}}};
    interruptAtPoints(import);
    EXPECT_EQ(testsupport::listing(folder).size(), static_cast<size_t>(kPictures)) << "the folder read was changed";
}

}  // namespace
