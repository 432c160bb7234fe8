// The menu program: the problem-type menu, the hand-off to the game.
#pragma once

namespace zel {

class Console;

void runMenu(Console& console);

}  // namespace zel
