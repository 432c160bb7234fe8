// Reading the terminal's keys through ncurses (started by TerminalDisplay).
#pragma once

#include <vector>

#include "host/terminal/key_decoder.h"

namespace zel {

// What the terminal has delivered so far, up to `most` inputs, without
// waiting (beyond the short wait that tells a lone Esc from an escape
// sequence). Empty when nothing was there. Bytes that decode to no
// character are dropped.
std::vector<TerminalInput> readTerminalInput(std::size_t most);

// Reads and drops, in large reads, the bytes the terminal holds now (a
// flood such as a long paste, beyond what the console can take), up to a
// bound per call; true when a Ctrl+C (byte 3, the emergency exit) was
// among them.
bool dropTerminalInput();

// How many bytes the terminal holds that have not been read yet (-1 when
// it cannot say).
int terminalBytesWaiting();

}  // namespace zel
