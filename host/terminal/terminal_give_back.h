// Giving the terminal back: the one sequence that leaves the host's screen
// modes, built here from the entry, and the one way it is written, with a
// time limit, used alike by the end of the session, a stop and the crash
// handler.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstdint>
#include <string>

#include "host/terminal/terminal_caps.h"

namespace zel {

// How long giving the terminal back may wait for a terminal that does not
// read: a signal ends the session within a second, the terminal given back
// as far as it can still be written.
inline constexpr std::int64_t kGiveBackTimeLimitNs = 400'000'000;

// The bytes that leave the host's screen modes as the shell had them: a
// sequence that a frame cut short may have left open ended (CAN), the
// cursor on the last row (lastRow, from 0), no attributes and the ordinary
// character set, the terminal's own colours (the last row erased in them,
// where the shell goes on writing on a terminal without an alternate
// screen), the normal cursor, keypad mode off, the shell's screen. Whole,
// however long the entry's strings.
std::string giveBackSequence(const TerminalCaps& caps, int lastRow);

// Everything giving the terminal back puts back. A plain value, prepared
// while the host has the terminal, so that the crash handler only reads it.
struct GiveBack {
    pid_t host = 0;        // the process that took the terminal (a child between fork and exec never gives it back)
    int outputFd = -1;     // where the bytes go, non-blocking
    std::string bytes;     // giveBackSequence
    std::string sizeBack;  // the size the terminal had at the start, asked for again; empty: none was asked for
    int askedRows = 0;     // sizeBack is written only while the terminal still has the size the host asked for
    int askedCols = 0;
    bool haveModes = false;
    termios modes{};       // the terminal's modes before the host took it (on standard input)
    int outputFlags = -1;  // standard output's flags to put back (where it was made non-blocking), else -1
};

// Writes the bytes (and, with sizeToo, the size back) until deadlineNs on
// the monotonic clock, then puts back the modes and standard output's
// flags, which need no writing. Only async-signal-safe calls.
void giveBackTerminal(const GiveBack& back, bool sizeToo, std::int64_t deadlineNs) noexcept;

}  // namespace zel
