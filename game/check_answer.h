// Judging the answer in the box: a first wrong answer in yellow, a correct
// answer one rung up, the top rung with the siren, a second wrong answer
// with the correct answer blinking red.
#pragma once

#include "game/game_state.h"

namespace zel {

class Console;

// Returns AnswerKeyLoop after a first wrong answer, NextProblem after a
// finished problem.
GameStep checkAnswer(Console& console, GameState& state);

}  // namespace zel
