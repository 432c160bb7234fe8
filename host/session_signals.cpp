#include "host/session_signals.h"

#include <unistd.h>

#include <ctime>
#include <initializer_list>
#include <iterator>

namespace zel {
namespace {

// Signals from outside whose default would end the host at once.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1,   SIGUSR2, SIGALRM, SIGPIPE,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSTKFLT, SIGIO,   SIGPWR};

static_assert(std::size(kEndingSignals) == 15);

// Only async-signal-safe calls.
void endNow(int sig) { _exit(128 + sig); }

}  // namespace

EndingAtOnce::EndingAtOnce() : before_{} {
    struct sigaction action {};
    action.sa_handler = endNow;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
        sigaction(kEndingSignals[i], nullptr, &before_[i]);
        if (before_[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &action, nullptr);
    }
}

EndingAtOnce::~EndingAtOnce() {
    for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &before_[i], nullptr);
}

sigset_t hostSignals() {
    sigset_t s;
    sigemptyset(&s);
    for (int sig : {SIGCHLD, SIGWINCH, SIGCONT, SIGTSTP, SIGTTIN, SIGTTOU}) sigaddset(&s, sig);
    for (int sig : kEndingSignals) sigaddset(&s, sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&s, sig);
    return s;
}

bool stopBySignal(int sig) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    struct sigaction before {};
    sigaction(sig, &byDefault, &before);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    // Held back, the signal waits for this thread; let through, its default
    // action stops the process until SIGCONT, which the host's mask keeps
    // for its signal descriptor.
    raise(sig);
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
    sigprocmask(SIG_BLOCK, &one, nullptr);
    sigaction(sig, &before, nullptr);
    // The SIGCONT that continued it is this stop's: taken here.
    sigset_t cont;
    sigemptyset(&cont);
    sigaddset(&cont, SIGCONT);
    const timespec now{};
    return sigtimedwait(&cont, nullptr, &now) == SIGCONT;
}

}  // namespace zel
