#pragma once

namespace zel {

class Console;

// The screen both programs show just before the switch: the active page
// cleared in the current colours, "Please Wait!" blinking yellow on black at
// row 10, column 14, the cursor left at row 11, column 1.
void showPleaseWait(Console& console);

}  // namespace zel
