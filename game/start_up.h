// The game's start-up: the problem type from the hand-off file, the title
// while the help pages are drawn, the function keys, the playing field and
// the mode label. It runs once and names the first step of the game.
#pragma once

#include "game/game_state.h"

namespace zel {

class Console;

GameStep startUp(Console& console, GameState& state);

// The title on page 0: three red bars of full blocks with the game's name
// and "addition & subtraction" between them.
void titleScreen(Console& console);

// Sets mixedMode, problemType and modeLabel from the hand-off number (2
// addition, 1 subtraction, 0 mixed). A value other than 0, 1 or 2 can only
// come from a hand-off file the menu program did not write; it is played as
// mixed, so that the game always has a kind of problem to make.
void setMode(GameState& state, float handOff);

// F1, F2 and F5 arrive as the single characters 201, 202 and 205 during the
// game; the other function keys have no text.
void programFunctionKeys(Console& console);

}  // namespace zel
