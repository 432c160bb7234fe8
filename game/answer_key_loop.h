// The key wait of an open problem: digits, Backspace and Enter in the
// answer box, and the command keys F1, F2, F5 and Esc.
#pragma once

#include "game/game_state.h"

namespace zel {

class Console;

// Returns CheckAnswer (Enter, or a slate handed its answer back) or End
// (Esc); F2 does not return.
GameStep answerKeyLoop(Console& console, GameState& state);

}  // namespace zel
