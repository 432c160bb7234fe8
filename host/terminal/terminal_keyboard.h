// Reading the terminal's keys through ncurses (started by TerminalDisplay).
#pragma once

#include <vector>

#include "host/terminal/key_decoder.h"

namespace zel {

// Everything the terminal has delivered so far, without waiting (beyond
// the short wait that tells a lone Esc from an escape sequence). Empty when
// nothing was there. Bytes that decode to no character are dropped.
std::vector<TerminalInput> readTerminalInput();

// How many bytes the terminal holds that have not been read yet (-1 when
// it cannot say).
int terminalBytesWaiting();

}  // namespace zel
