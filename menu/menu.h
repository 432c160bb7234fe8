// The menu program: the problem-type menu and the hand-off to the game. It
// creates (empties) the hand-off file, shows the boxed title and the four
// choices, reads a key from 1 to 4, and either writes the problem type and
// starts the game program or ends. Every step runs under the disk error
// recovery (disk_error_recovery.h).
#pragma once

#include "services/file_calls.h"

namespace zel {

class Console;

void runMenu(Console& console);
// The same on a hand-off file written through the given calls.
void runMenu(Console& console, FileCalls& calls);

}  // namespace zel
