// The session's signals. Every signal that would end the host ends the
// session through its loop, which gives the terminal back (or closes the
// window): the ones that come from outside (a hang-up, kill, a timer, a
// broken pipe, a limit reached) are blocked and read from the host's
// signal descriptor, and the loop ends the session as it does on SIGTERM.
// Those a fault of the host raises cannot wait for the loop: in a terminal
// they give it back themselves (host/terminal/crash_restore.h).
#pragma once

#include <signal.h>

namespace zel {

// The signals the host takes through its signal descriptor: SIGCHLD,
// SIGWINCH, SIGCONT, the stop signals SIGTSTP, SIGTTIN and SIGTTOU (the
// host gives the terminal back before it stops), SIGHUP (which ends the
// input) and every other signal whose default action ends a process, but
// for those a fault raises and SIGKILL; all of those end the session.
sigset_t hostSignals();

// Stops the process as the stop signal sig (held back in the host's mask)
// would by its default action, and returns once the process is continued:
// true then (the SIGCONT taken), false where it did not stop (a process group that no shell
// controls discards the stop signals).
bool stopBySignal(int sig);

// While it lives, every signal from outside that would end the host ends
// it at once, with the exit status 128 + the signal that the session ends
// with: for the start's waits before the host holds its signals back (the
// terminal's entry read), when nothing needs giving back yet. A signal
// ignored stays ignored; the dispositions before come back at the end.
class EndingAtOnce {
public:
    EndingAtOnce();
    EndingAtOnce(const EndingAtOnce&) = delete;
    EndingAtOnce& operator=(const EndingAtOnce&) = delete;
    ~EndingAtOnce();

private:
    struct sigaction before_[15];  // one for each of the ending signals
};

}  // namespace zel
