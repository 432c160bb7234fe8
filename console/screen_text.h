// The screen memory read back as text and colours, for tests, benchmarks
// and the display.
#pragma once

#include <string>

#include "console/console_memory.h"

namespace zel {

// One row (1..25) of a page as UTF-8 text, 40 glyphs.
std::string rowText(const ConsoleMemory& mem, int page, int row);
// All 25 rows of a page, each followed by a line feed.
std::string pageText(const ConsoleMemory& mem, int page);
// One row's attributes as text: per cell the foreground as a hex digit and
// the background as a digit, a '*' after blinking cells' pair ("20 20 e0*").
std::string rowColours(const ConsoleMemory& mem, int page, int row);
inline const Cell& cellAt(const ConsoleMemory& mem, int page, int row, int col) {
    return mem.cells[page][row - 1][col - 1];
}

}  // namespace zel
