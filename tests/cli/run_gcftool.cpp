#include "run_gcftool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "support/test_support.h"

namespace clitest {

namespace {
std::string readText(const std::string& path) {
    auto bytes = testsupport::readFile(path);
    return {bytes.begin(), bytes.end()};
}
}  // namespace

Outcome runGcftool(const std::vector<std::string>& arguments) {
    testsupport::TempDir capture;
    const std::string outPath = capture.file("stdout"), errPath = capture.file("stderr");

    std::vector<std::string> argvStrings{GCFTOOL_PATH};
    argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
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
    if (spawned != 0) throw std::runtime_error("cannot start " + argvStrings[0]);

    int status = 0;
    if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("lost gcftool");
    Outcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = readText(outPath);
    outcome.err = readText(errPath);
    return outcome;
}

}  // namespace clitest
