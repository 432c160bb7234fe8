// What the two work slates share: their steps, the ways a slate closes and
// the reading of its answer from the screen. Each slate runs as one loop
// over its steps; a step reads one key and names the step that follows or
// the outcome that closes the slate.
#pragma once

#include <variant>

#include "game/slate.h"

namespace zel {

class Console;
struct GameState;

// The slate area: columns 4 (hundreds) to 6 (ones) of rows 9 to 13; row 9
// holds the carries or the borrow mark, row 13 the answer digits.
inline constexpr int kMarkRow = 9;
inline constexpr int kAnswerRow = 13;
inline constexpr int kOnesCol = 6;

// The key-waiting steps of a slate.
enum class SlateStep {
    AnswerDigit,     // cursor on an answer cell, row 13
    CarryDigit,      // addition: cursor on a carry cell, row 9
    BorrowDecision,  // subtraction: cursor on the borrow cell (9, 6)
};

// What one step did with its key: the step that follows, or the outcome
// that closes the slate.
using StepResult = std::variant<SlateStep, SlateOutcome>;

SlateOutcome additionSlate(Console& console, GameState& state);
SlateOutcome subtractionSlate(Console& console, GameState& state);

// Closes the slate without an answer: the label is erased and the cursor
// goes back to the answer box, behind any digits typed there before F5.
SlateOutcome leaveSlate(Console& console, GameState& state);
// answerText and answerValue from row 13, columns 4 to 6, as the screen shows them.
void readSlateAnswer(Console& console, GameState& state);
// Reads the answer back, erases the label and prints the answer through
// "###" in the answer box, the cursor staying on the problem's row.
SlateOutcome handBackSlateAnswer(Console& console, GameState& state);
// RIGHT ARROW on the answer row: blanks the cell under the cursor and steps
// back onto the last digit typed; refused on the ones column.
void takeDigitBack(Console& console, GameState& state);
// Esc inside a slate: the screen is cleared for the end of the game.
SlateOutcome quitFromSlate(Console& console);

}  // namespace zel
