#include "game.h"

#include "console.h"
#include "game_state.h"

namespace zel {

// Placeholder until the start-up and the steps are built.
void runGame(Console& console) {
    GameState state;
    (void)state;
    console.setColor(7, 0);
    console.clearScreen();
}

}  // namespace zel
