// The console host's signals. Every signal that would end the host ends it
// through the restore of the terminal:
//
// - the ones that come from outside (a hang-up, kill, a timer, a broken
//   pipe, a limit reached) are blocked and read from the host's signal
//   descriptor, and the host's loop ends the session as it does on SIGTERM;
// - the ones a fault of the host itself raises (SIGSEGV, SIGBUS, SIGFPE,
//   SIGILL, SIGABRT, SIGTRAP, SIGSYS) cannot wait for the loop: a handler
//   puts the terminal's saved modes back, writes a reset sequence prepared
//   beforehand and raises the signal again, so the host still ends by it.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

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

// What the crash handler gives back to the terminal on the descriptor fd:
// the modes as they were before the host took the terminal, and the bytes
// that leave the host's screen modes (attributes, cursor, keypad, alternate
// screen). When sizeBack is not empty it is written too, but only while
// the terminal still has the size rows x cols (the size the host asked
// for), so that a size the user chose since stays. Installs the handlers
// on the first call; later calls replace what is given back. The bytes are
// copied (up to a few hundred).
void armCrashRestore(int fd, const termios& modes, std::string_view reset, std::string_view sizeBack = {}, int rows = 0,
                     int cols = 0);
// The terminal is given back already: a crash from now on only ends the
// host.
void disarmCrashRestore();

}  // namespace zel
