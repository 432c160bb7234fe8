// The game loop's one move: runs the named step and gives the step that
// follows. Steps never call one another, so a sitting of any length runs
// in the stack of a single problem.
#pragma once

#include "game/game_state.h"

namespace zel {

class Console;

GameStep runStep(Console& console, GameState& state, GameStep step);

}  // namespace zel
