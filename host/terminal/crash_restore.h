// The terminal given back when the host itself crashes. The signals a
// fault of the host raises (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT,
// SIGTRAP, SIGSYS) cannot wait for the session's loop, which takes every
// other one (host/session_signals.h): a handler gives the
// terminal back as the end of a session does (terminal_give_back.h), with
// the same bytes and the same time limit, and raises the signal again, so
// that the host still ends by it.
#pragma once

#include "host/terminal/terminal_give_back.h"

namespace zel {

// From now on a crash gives back what back says. Installs the handlers on
// the first call; later calls replace what is given back (a resize moves
// the last row). back is copied.
void armCrashRestore(const GiveBack& back);
// The terminal is given back already: a crash from now on only ends the
// host.
void disarmCrashRestore();

}  // namespace zel
