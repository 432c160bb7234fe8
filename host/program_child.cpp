#include "host/program_child.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "base/write_all.h"

namespace zel {
namespace {

// Closes every descriptor from 3 up but the console's two: the host's
// signal descriptor and message pipe, and the terminal's or the window
// system's connection, are not the program's.
void closeHostDescriptors(const SharedConsole& shared) {
    int keep[2] = {std::min(shared.memoryFd(), shared.notifyFd()), std::max(shared.memoryFd(), shared.notifyFd())};
    unsigned first = 3;
    for (int fd : keep) {
        if (fd < 3) continue;
        if (static_cast<unsigned>(fd) > first) close_range(first, static_cast<unsigned>(fd) - 1, 0);
        first = static_cast<unsigned>(fd) + 1;
    }
    close_range(first, ~0U, 0);
}

// The child's side of the fork: the program's executable, started with
// the console inherited and nothing of the host's terminal session or
// window. Only calls that are safe between fork and exec.
[[noreturn]] void runChild(const SharedConsole& shared, pid_t host, const sigset_t& oldMask, char* const argv[],
                           const char* programFile) {
    for (int sig : {SIGINT, SIGTERM, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT}) std::signal(sig, SIG_DFL);
    // A hang-up of the terminal is the host's to handle: it ends the input,
    // and the program ends as Esc ends it.
    std::signal(SIGHUP, SIG_IGN);
    sigprocmask(SIG_SETMASK, &oldMask, nullptr);
    // The program ends with the host, however the host ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != host) _exit(1);
    closeHostDescriptors(shared);
    // A program never reads or writes the terminal itself.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        if (null > STDERR_FILENO) close(null);
    }
    execv(programFile, argv);
    // Standard error is the host's message pipe: shown once it restores.
    writeAll(STDERR_FILENO, argv[0]);
    writeAll(STDERR_FILENO, ": cannot start the program\n");
    _exit(1);
}

}  // namespace

Expected<pid_t> startProgram(const SharedConsole& shared, const sigset_t& programMask, char* name,
                             const char* programFile) {
    const pid_t host = getpid();
    char* const argv[] = {name, nullptr};
    const pid_t child = fork();
    if (child == 0) runChild(shared, host, programMask, argv, programFile);
    if (child < 0) return Failure{"cannot start the program", errno};
    return child;
}

}  // namespace zel
