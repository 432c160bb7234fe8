// The score box (row 5, columns 31 to 35) and the problem-count box (row 9,
// columns 32 to 34).
#pragma once

namespace zel {

class Console;
struct GameState;

// Counts one finished problem and writes both boxes. The percentage is
// worked in single precision one rounded step at a time: the quotient is
// stored, then multiplied by 100.
void updateScore(Console& console, GameState& state, bool countedCorrect);

// Shown on the top rung before the siren: the count and the percentage the
// finished problem will give, the percentage computed in full and rounded
// once.
void showTopPreview(Console& console, const GameState& state);

}  // namespace zel
