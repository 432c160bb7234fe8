#include "host/terminal/crash_restore.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <memory>

#include "link/monotonic_clock.h"

namespace zel {
namespace {

// Signals a fault of the host raises; they are handled where they happen.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// What the crash handler gives back. A signal handler can reach nothing
// but static storage, so this is the one piece of the host's state that
// lives there. A GiveBack once published is never changed: a new one is
// published in its place and the old one freed only after, so the handler,
// whenever it runs, finds one whole.
struct CrashRestore {
    std::atomic<const GiveBack*> armed{nullptr};
    std::unique_ptr<GiveBack> current;
    bool installed = false;
};
CrashRestore crash;

// Only async-signal-safe calls: the host may have crashed anywhere, even
// inside the terminal library or the allocator.
void restoreAndRaise(int sig) {
    const GiveBack* back = crash.armed.exchange(nullptr);
    // A child between fork and exec has the handler too; it never touches
    // the terminal.
    if (back != nullptr && getpid() == back->host) giveBackTerminal(*back, true, monotonicNs() + kGiveBackTimeLimitNs);
    // The handler is gone (SA_RESETHAND) and the signal not held back
    // (SA_NODEFER): the host ends by it, as it would have.
    raise(sig);
}

}  // namespace

void armCrashRestore(const GiveBack& back) {
    auto next = std::make_unique<GiveBack>(back);
    crash.armed.store(next.get());
    crash.current = std::move(next);
    if (!crash.installed) {
        struct sigaction action {};
        action.sa_handler = restoreAndRaise;
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        for (int sig : kCrashSignals) sigaction(sig, &action, nullptr);
        crash.installed = true;
    }
}

void disarmCrashRestore() { crash.armed.store(nullptr); }

}  // namespace zel
