// The terminal's terminfo entry read with a time limit. The entry is a file
// the host does not choose (TERMINFO, ~/.terminfo, a network home): a FIFO
// in its place, or a file system that stopped answering, would hold the
// start for ever. The read runs on a thread of its own while the host
// waits for it; nothing is blocked meanwhile, so a signal (SIGTERM, a
// hang-up, Ctrl+C on the terminal not yet taken) ends the host at once.
#pragma once

#include <chrono>

#include "host/terminal/terminal_caps.h"

namespace zel {

// How long the entry may take: a local one is read in a few milliseconds.
inline constexpr std::chrono::milliseconds kTerminalEntryTimeLimit{3000};

// loadTerminalCaps(term), or why not: the reading did not end within
// limit (the thread is left where it hangs; the host ends anyway).
Expected<TerminalCaps> readTerminalCapsWithin(const char* term, std::chrono::milliseconds limit);

}  // namespace zel
