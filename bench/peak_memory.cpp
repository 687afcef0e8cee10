/*
 * Spawns a program with its output sent to /dev/null, blocks until it ends, and turns its elapsed
 * time, resource usage and wait status into one ChildRun.
 */
#include "peak_memory.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>

#include "baselines.h"

extern char** environ;

namespace bench {

ChildRun runMeasured(const std::vector<std::string>& argv) {
    // These pointers borrow argv's strings, and the closing null marks the end of the list for
    // posix_spawn.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must be a path such as /bin/cp.
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) fail("cannot start " + argv[0]);
    posix_spawn_file_actions_destroy(&actions);

    // wait4 gives this child's own usage, not the sum over all children.
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid) fail("wait failed");
    ChildRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Linux reports ru_maxrss in KiB, so it needs no conversion.
    run.peakResidentKiB = usage.ru_maxrss;
    // WEXITSTATUS is meaningful only after a normal exit; a child killed by a signal gives -1.
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace bench
