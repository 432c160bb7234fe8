// The answer box beside the current rung: columns 23 to 27, rows ladderRow
// - 1 to ladderRow + 1, stacked on the box of the rung below.
#pragma once

namespace zel {

class Console;
struct GameState;

void drawAnswerBox(Console& console, const GameState& state);

}  // namespace zel
