// Making the next problem: its type (at random in mixed mode), its two
// operands, and the problem drawn on the current rung with an empty answer
// box and the cursor in it.
#pragma once

#include "game/game_state.h"

namespace zel {

class Console;

GameStep nextProblem(Console& console, GameState& state);

// Two operands of 10 to 98; a draw with an operand below 10 is repeated
// after a reseed from the clock. Both clear the slate body.
void generateAddition(Console& console, GameState& state);
// The same, and a draw whose bottom number is greater than its top number
// is repeated too.
void generateSubtraction(Console& console, GameState& state);

}  // namespace zel
