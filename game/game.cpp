#include "game.h"

#include "console.h"
#include "game_loop.h"
#include "game_state.h"
#include "start_up.h"

namespace zel {

void runGame(Console& console) {
    GameState state;
    GameStep step = startUp(console, state);
    while (step != GameStep::End) step = runStep(console, state, step);
}

}  // namespace zel
