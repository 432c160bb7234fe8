#include "host/terminal/crash_restore.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/write_all.h"

namespace zel {
namespace {

// Signals a fault of the host raises; they are handled where they happen.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// What the crash handler gives back. A signal handler can reach nothing
// but static storage, so this is the one piece of the host's state that
// lives there: written only outside the handler, with armed cleared while
// it changes.
struct CrashRestore {
    volatile sig_atomic_t armed;
    bool installed;
    pid_t pid;
    int fd;
    termios modes;
    char reset[512];
    std::size_t resetLength;
    char sizeBack[64];
    std::size_t sizeBackLength;
    int rows;
    int cols;
};
CrashRestore crash{};

// Only async-signal-safe calls: the host may have crashed anywhere, even
// inside the terminal library or the allocator.
void restoreAndRaise(int sig) {
    // A child between fork and exec has the handler too; it never touches
    // the terminal.
    if (crash.armed != 0 && getpid() == crash.pid) {
        crash.armed = 0;
        writeAll(crash.fd, {crash.reset, crash.resetLength});
        winsize ws{};
        if (crash.sizeBackLength > 0 && ioctl(crash.fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row == crash.rows &&
            ws.ws_col == crash.cols)
            writeAll(crash.fd, {crash.sizeBack, crash.sizeBackLength});
        tcsetattr(crash.fd, TCSANOW, &crash.modes);
    }
    // The handler is gone (SA_RESETHAND) and the signal not held back
    // (SA_NODEFER): the host ends by it, as it would have.
    raise(sig);
}

std::size_t copyInto(char* to, std::size_t room, std::string_view from) {
    const std::size_t n = std::min(room, from.size());
    std::memcpy(to, from.data(), n);
    return n;
}

}  // namespace

void armCrashRestore(int fd, const termios& modes, std::string_view reset, std::string_view sizeBack, int rows,
                     int cols) {
    crash.armed = 0;
    crash.pid = getpid();
    crash.fd = fd;
    crash.modes = modes;
    crash.resetLength = copyInto(crash.reset, sizeof crash.reset, reset);
    crash.sizeBackLength = copyInto(crash.sizeBack, sizeof crash.sizeBack, sizeBack);
    crash.rows = rows;
    crash.cols = cols;
    if (!crash.installed) {
        struct sigaction action {};
        action.sa_handler = restoreAndRaise;
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        for (int sig : kCrashSignals) sigaction(sig, &action, nullptr);
        crash.installed = true;
    }
    crash.armed = 1;
}

void disarmCrashRestore() { crash.armed = 0; }

}  // namespace zel
