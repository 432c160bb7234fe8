// The work slates: F5 in the answer box opens the slate of the problem's
// kind beside the ladder, where the sum is worked column by column.
#pragma once

namespace zel {

class Console;
struct GameState;

enum class SlateOutcome {
    HandedBack,  // the slate put its answer in the answer box: judge it
    Left,        // closed with Enter, no answer
    Quit,        // Esc inside the slate: the screen is cleared, the game ends
};

SlateOutcome openSlate(Console& console, GameState& state);

}  // namespace zel
