// A program that asked for RemoveTemporaryFilesWhenInterrupted and is
// stopped by SIGINT, SIGTERM or SIGHUP while it writes through TemporaryFile
// leaves its folder as it was: no temporary file, the target untouched, or
// the target whole once committed. Each case runs in a child process that
// raises the signal at a chosen point, with the unnamed temporary files Linux
// gives and with the named ones of a file system that has none.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "skin/temporary_file.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<unsigned char>;

enum class Point { Created, HalfWritten, Written, Committed };

struct InterruptCase {
    bool unnamed;
    int signal;
    Point point;
    bool targetExists;
};

const Bytes kOld = {'o', 'l', 'd'};
const Bytes kNew(256 << 10, 0x5C);  // several buffers' worth

// In the child: writes kNew to target and raises the signal at point.
[[noreturn]] void writeAndRaise(const std::string& target, const InterruptCase& c) {
    skin::AllowUnnamedTemporaryFiles(c.unnamed);
    skin::RemoveTemporaryFilesWhenInterrupted();
    {
        skin::TemporaryFile file(target);
        if (c.point == Point::Created) raise(c.signal);
        const size_t half = kNew.size() / 2;
        file.stream().write(kNew.data(), half);
        file.stream().flush();
        if (c.point == Point::HalfWritten) raise(c.signal);
        file.stream().write(kNew.data() + half, kNew.size() - half);
        if (c.point == Point::Written) raise(c.signal);
        file.commit();
        if (c.point == Point::Committed) raise(c.signal);
    }
    _exit(0);
}

// Runs writeAndRaise in a child; returns its wait status.
int runChild(const std::string& target, const InterruptCase& c) {
    const pid_t child = fork();
    if (child == 0) writeAndRaise(target, c);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

class InterruptedWriteTest : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(InterruptedWriteTest, LeavesTheFolderAsItWasOrTheTargetWhole) {
    const InterruptCase& c = GetParam();
    testsupport::TempDir dir;
    const std::string target = dir.file("target.bin");
    testsupport::writeFile(dir.file("other.bin"), {1, 2, 3});
    if (c.targetExists) testsupport::writeFile(target, kOld);
    const std::vector<std::string> before = testsupport::listing(dir.path());

    const int status = runChild(target, c);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not end by the signal (status " << status << ")";
    EXPECT_EQ(WTERMSIG(status), c.signal);

    if (c.point == Point::Committed) {
        EXPECT_EQ(testsupport::listing(dir.path()), (std::vector<std::string>{"other.bin", "target.bin"}));
        EXPECT_TRUE(testsupport::readFile(target) == kNew);
    } else {
        EXPECT_EQ(testsupport::listing(dir.path()), before) << "a temporary file was left, or a target appeared";
        if (c.targetExists) {
            EXPECT_TRUE(testsupport::readFile(target) == kOld);
        }
    }
}

std::vector<InterruptCase> cases() {
    std::vector<InterruptCase> all;
    for (const bool unnamed : {true, false}) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            for (const Point point : {Point::Created, Point::HalfWritten, Point::Written, Point::Committed}) {
                for (const bool targetExists : {false, true}) all.push_back({unnamed, signal, point, targetExists});
            }
        }
    }
    return all;
}

std::string caseName(const ::testing::TestParamInfo<InterruptCase>& info) {
    const InterruptCase& c = info.param;
    static const char* const kPoints[] = {"Created", "HalfWritten", "Written", "Committed"};
    return std::string(c.unnamed ? "Unnamed" : "Named") + "_" + sigabbrev_np(c.signal) + "_" +
           kPoints[static_cast<int>(c.point)] + (c.targetExists ? "_OverATarget" : "_NewTarget");
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedWriteTest, ::testing::ValuesIn(cases()), caseName);

// An unnamed temporary file goes with the process whatever ends it, even a
// signal that no handler sees.
TEST(InterruptedWriteTest, UnnamedFileGoesEvenWithSigkill) {
    testsupport::TempDir dir;
    const std::string target = dir.file("target.bin");
    testsupport::writeFile(target, kOld);
    const int status =
        runChild(target, {.unnamed = true, .signal = SIGKILL, .point = Point::HalfWritten, .targetExists = true});
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(testsupport::listing(dir.path()), std::vector<std::string>{"target.bin"});
    EXPECT_TRUE(testsupport::readFile(target) == kOld);
}

// A signal ignored when the program started (nohup) stays ignored: the
// write goes on to the end.
TEST(InterruptedWriteTest, SignalIgnoredFromTheStartStaysIgnored) {
    testsupport::TempDir dir;
    const std::string target = dir.file("target.bin");
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGHUP, SIG_IGN);
        writeAndRaise(target, {.unnamed = false, .signal = SIGHUP, .point = Point::HalfWritten, .targetExists = false});
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testsupport::listing(dir.path()), std::vector<std::string>{"target.bin"});
    EXPECT_TRUE(testsupport::readFile(target) == kNew);
}

}  // namespace
