// The ranges of the numbers in the console memory that index it or count
// in it: page numbers, cursor positions, the cursor's scan lines, the
// border colour, the type-ahead queue's fill. The memory is shared with
// other processes, so whoever reads one of these checks it against its
// range where it reads it: a program joining a console refuses one that
// is out of range, and one found out of range later stops the session.
#pragma once

#include "console/console_memory.h"

namespace zel {

inline constexpr int kCursorLines = 32;  // scan lines 0 to 31

inline constexpr bool pageInRange(int page) { return page >= 0 && page < kPages; }
// Row 1 to 25, column 1 to 41 (41: the line-full state).
inline constexpr bool cursorInRange(PageCursor c) {
    return c.row >= 1 && c.row <= kRows && c.col >= 1 && c.col <= kLineFullCol;
}

// What the display of the memory reads: the visible page, its cursor, the
// cursor's scan lines, the border colour.
bool displayInRange(const ConsoleMemory& mem);
// Everything above, for every page, and the type-ahead queue's fill.
bool consoleMemoryInRange(const ConsoleMemory& mem);

}  // namespace zel
