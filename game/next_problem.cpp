/*
 * Makes a problem and puts it on the current rung. The generators fill in the operands and the
 * answer, and nextProblem draws them, then passes control to answer entry by returning
 * AnswerKeyLoop.
 */
#include "game/next_problem.h"

#include <cmath>
#include <string>

#include "console/console.h"
#include "console/text_colours.h"
#include "game/answer_box.h"

namespace zel {

namespace {

// A whole number from 0 to 98.
int drawOperand(Console& console) { return static_cast<int>(std::floor(console.randomUnit() * 99.0f)); }

// The slate body's rows 9 to 14 in white on black; row 8 is left alone.
void clearSlateBody(Console& console) {
    console.setColor(kWhite, kBlack);
    for (int row = 9; row <= 14; ++row) {
        console.setCursor(row, 2);
        console.printText("       ", false);
    }
}

}  // namespace

void generateAddition(Console& console, GameState& state) {
    for (;;) {
        state.topNumber = drawOperand(console);
        state.bottomNumber = drawOperand(console);
        // Both operands need two digits, so sums run from 20 (10 + 10) to 196 (98 + 98) and fit
        // the three-digit answer box.
        if (state.topNumber >= 10 && state.bottomNumber >= 10) break;
        console.reseedFromClock();
    }
    state.correctAnswer = state.topNumber + state.bottomNumber;
    state.attemptCount = 0;
    clearSlateBody(console);
}

void generateSubtraction(Console& console, GameState& state) {
    for (;;) {
        state.topNumber = drawOperand(console);
        state.bottomNumber = drawOperand(console);
        // Equal operands pass, so 45 - 45 with the answer 0 can occur; a negative answer cannot.
        if (state.topNumber >= 10 && state.bottomNumber >= 10 && state.bottomNumber <= state.topNumber) break;
        console.reseedFromClock();
    }
    state.correctAnswer = state.topNumber - state.bottomNumber;
    state.attemptCount = 0;
    clearSlateBody(console);
}

GameStep nextProblem(Console& console, GameState& state) {
    if (state.mixedMode) {
        console.reseedFromClock();
        // The draw is doubled and rounded down: 0.3 gives 0, a subtraction, and 0.7 gives 1, an
        // addition.
        state.problemType =
            std::floor(console.randomUnit() * 2.0f) == 0 ? ProblemKind::Subtraction : ProblemKind::Addition;
    }
    const bool addition = state.problemType == ProblemKind::Addition;
    if (addition)
        generateAddition(console, state);
    else
        generateSubtraction(console, state);

    // The operation label fills the slate frame's label strip, columns 2 to 8.
    console.setCursor(6, 2);
    console.setColor(kGreen, kRed);
    console.printText(addition ? "+ ADD +" : "- SUB -", true);

    console.setCursor(13, 30);
    console.setColor(kGreen, kBlack);
    console.printText(state.modeLabel, true);

    // The operands on blue between the grid's bars, the sign on red between
    // the inner bars.
    const int row = state.ladderRow;
    // With ladderCol at 13, the operands start in columns 14 and 19, the sign stands in 17 and the
    // answer cursor in 24.
    const int col = state.ladderCol;
    console.setColor(kGreen, kBlue);
    console.setCursor(row, col + 1);
    console.printNumber("##", static_cast<float>(state.topNumber), false);
    console.setCursor(row, col + 6);
    console.printNumber("##", static_cast<float>(state.bottomNumber), true);
    console.setColor(kGreen, kRed);
    console.setCursor(row, col + 4);
    console.printText(std::string(1, operatorSign(state.problemType)), false);

    drawAnswerBox(console, state);
    // Placed after drawAnswerBox so that typing starts in the first answer cell.
    console.setCursor(row, col + 11);
    console.setCursorVisible(true, 2, 10);
    return GameStep::AnswerKeyLoop;
}

}  // namespace zel
