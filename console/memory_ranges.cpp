/*
 * Checks the shared console memory's numbers against their ranges, the display's first, and
 * changes nothing.
 */
#include "console/memory_ranges.h"

namespace zel {

bool displayInRange(const ConsoleMemory& mem) {
    const int page = mem.visiblePage.load(std::memory_order_relaxed);
    // The page is tested first because it indexes the cursor array next.
    return pageInRange(page) && cursorInRange(mem.cursor[page]) && mem.cursorStartLine < kCursorLines &&
           mem.cursorEndLine < kCursorLines && mem.borderColor.load(std::memory_order_relaxed) < 16;
}

bool consoleMemoryInRange(const ConsoleMemory& mem) {
    if (!displayInRange(mem) || !pageInRange(mem.activePage)) return false;
    for (const PageCursor& c : mem.cursor)
        if (!cursorInRange(c)) return false;
    // Unsigned subtraction survives counter wrap: tail 2 minus head 4294967295 is 3, while a head
    // beyond the tail gives a huge fill that fails.
    const std::uint32_t fill =
        mem.keys.tail.load(std::memory_order_relaxed) - mem.keys.head.load(std::memory_order_relaxed);
    return fill <= kTypeAhead;
}

}  // namespace zel
