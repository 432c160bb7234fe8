/*
 * Owns the one GameState of a run and feeds each returned step back in until End.
 */
#include "game/game.h"

#include "console/console.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/start_up.h"

namespace zel {

void runGame(Console& console) {
    GameState state;
    GameStep step = startUp(console, state);
    while (step != GameStep::End) step = runStep(console, state, step);
}

}  // namespace zel
