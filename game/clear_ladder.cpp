#include "game/clear_ladder.h"

#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "console/text_colours.h"
#include "game/answer_box.h"
#include "game/score.h"

namespace zel {

GameStep clearLadder(Console& console, GameState& state, bool countedCorrect) {
    console.playTune(state.resetTune);
    const int rung = state.ladderRow;
    const int col = state.ladderCol;

    // The column of answer boxes, columns 22 to 27, from just above the
    // current box down to row 20.
    console.setColor(kBrown, kBlack);
    for (int row = rung - 2; row <= 20; ++row) {
        console.setCursor(row, col + 9);
        console.printText("      ", false);
    }
    // The rungs' operands and signs down to row 19; the inner bars stay.
    console.setColor(kCyan, kBlue);
    const std::string blankRung = cp437("  ║ ║  ");
    for (int row = rung; row <= 20; row += 2) {
        console.setCursor(row, col + 1);
        console.printText(blankRung, false);
    }
    console.setColor(kGreen, kBlack);

    state.ladderRow = 21;
    updateScore(console, state, countedCorrect);
    drawAnswerBox(console, state);
    return GameStep::NextProblem;
}

}  // namespace zel
