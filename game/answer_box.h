// The answer box beside the current rung: columns 23 to 27, rows ladderRow
// - 1 to ladderRow + 1, stacked on the box of the rung below.
#pragma once

#include <string_view>

namespace zel {

class Console;
struct GameState;

void drawAnswerBox(Console& console, const GameState& state);

// The value of an answer's text, at most three digits: 0 to 999, and 0 for
// an empty text.
int answerValueOf(std::string_view answerText);

}  // namespace zel
