// Clearing the ladder after the top rung or a second wrong answer: the
// column of answer boxes and the rungs' problems are blanked, the pupil goes
// back to the bottom rung and the finished problem is counted.
#pragma once

#include "game/game_state.h"

namespace zel {

class Console;

GameStep clearLadder(Console& console, GameState& state, bool countedCorrect);

}  // namespace zel
