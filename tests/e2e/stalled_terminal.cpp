// A terminal that stops reading, for the end-to-end test: runs a command on
// a pty of 200 rows by 300 columns, reads its first picture, resizes it
// forty times (a flood of SIGWINCH, each a whole picture to draw) and from
// then on reads nothing, as a frozen client or connection would. Then it
// ends the session the way it is told, and says how long the command took
// to end, how it ended, whether the terminal's modes are as they were
// before it started, and whether its description (shared with the
// command, as a shell's is) is blocking again.
//
//   stalled_terminal term|hup|int|ctrl-c|segv COMMAND [ARG...]
//
// term, hup, int and segv send the signal to the command's process (the
// console host, once the program has replaced itself by it); ctrl-c types
// the byte. The command's standard error is the terminal too.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point t) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// Reads what the command writes until it has been quiet for quietMs.
void readUntilQuiet(int master, int quietMs) {
    char buffer[65536];
    pollfd in{master, POLLIN, 0};
    while (poll(&in, 1, quietMs) > 0 && read(master, buffer, sizeof buffer) > 0) {
    }
}

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: stalled_terminal term|hup|int|ctrl-c|segv COMMAND [ARG...]\n");
        return 2;
    }
    const std::string_view action = argv[1];
    winsize size{200, 300, 0, 0};
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
        std::perror("openpty");
        return 2;
    }
    termios before{};
    tcgetattr(slave, &before);
    const pid_t child = fork();
    if (child == 0) {
        close(master);
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
        if (slave > 2) close(slave);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    // The command's descriptors share this description of the terminal.
    const int shared = slave;
    readUntilQuiet(master, 500);
    for (int i = 0; i < 40; ++i) {
        size.ws_col = static_cast<unsigned short>(i % 2 == 0 ? 299 : 300);
        ioctl(master, TIOCSWINSZ, &size);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Long enough for the pty to fill and a blocking write to stick.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
        std::printf("ended before it was stopped\n");
        return 1;
    }
    const Clock::time_point t0 = Clock::now();
    if (action == "ctrl-c") {
        [[maybe_unused]] const ssize_t n = write(master, "\x03", 1);
    } else {
        const int sig = action == "term" ? SIGTERM : action == "hup" ? SIGHUP : action == "int" ? SIGINT : SIGSEGV;
        kill(child, sig);
    }
    bool ended = false;
    while (msSince(t0) < 10'000) {
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const long ms = msSince(t0);
    if (!ended) {
        std::printf("still running after %ld ms\n", ms);
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return 1;
    }
    termios after{};
    tcgetattr(master, &after);
    if (WIFSIGNALED(status))
        std::printf("ended after %ld ms by signal %d, ", ms, WTERMSIG(status));
    else
        std::printf("ended after %ld ms with status %d, ", ms, WEXITSTATUS(status));
    std::printf("modes %s, ", sameModes(before, after) ? "given back" : "left as the host set them");
    const int flags = fcntl(shared, F_GETFL);
    std::printf("%s\n", flags >= 0 && (flags & O_NONBLOCK) == 0 ? "blocking" : "left non-blocking");
    return 0;
}
