// The game program: start-up, then the loop over its steps until the pupil
// leaves with Esc (returns) or F2 (the menu program replaces the game).
#pragma once

namespace zel {

class Console;

void runGame(Console& console);

}  // namespace zel
