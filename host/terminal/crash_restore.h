// The terminal given back when the host crashes. The signals a fault of the
// host itself raises (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP,
// SIGSYS) cannot wait for the session's loop, which takes every other one
// (host/session_signals.h): a handler puts the terminal's saved modes back,
// writes a reset sequence prepared beforehand and raises the signal again,
// so the host still ends by it.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace zel {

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
