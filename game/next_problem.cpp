#include "next_problem.h"

#include <cmath>

#include "answer_box.h"
#include "console.h"
#include "whole_number.h"

namespace zel {

namespace {

// A whole number from 0 to 98.
float drawOperand(Console& console) { return std::floor(console.randomUnit() * 99.0f); }

// The slate body's rows 9 to 14 in white on black; row 8 is left alone.
void clearSlateBody(Console& console) {
    console.setColor(7, 0);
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
        if (state.topNumber >= 10 && state.bottomNumber >= 10 && state.bottomNumber <= state.topNumber) break;
        console.reseedFromClock();
    }
    state.correctAnswer = state.topNumber - state.bottomNumber;
    state.attemptCount = 0;
    clearSlateBody(console);
}

GameStep nextProblem(Console& console, GameState& state) {
    if (state.mixedMode == 1) {
        console.reseedFromClock();
        state.problemType = std::floor(console.randomUnit() * 2.0f) + 1;
    }
    if (state.problemType == 1) {
        generateSubtraction(console, state);
        state.operatorSign = "-";
    }
    if (state.problemType == 2) {
        generateAddition(console, state);
        state.operatorSign = "+";
    }

    // The operation label fills the slate frame's label strip, columns 2 to 8.
    if (state.problemType == 1 || state.problemType == 2) {
        console.setCursor(6, 2);
        console.setColor(2, 4);
        console.printText(state.problemType == 1 ? "- SUB -" : "+ ADD +", true);
    }

    console.setCursor(13, 30);
    console.setColor(2, 0);
    console.printText(state.modeLabel, true);

    // The operands on blue between the grid's bars, the sign on red between
    // the inner bars.
    const int row = wholeNumber(state.ladderRow);
    const int col = wholeNumber(state.ladderCol);
    console.setColor(2, 1);
    console.setCursor(row, col + 1);
    console.printNumber("##", state.topNumber, false);
    console.setCursor(row, col + 6);
    console.printNumber("##", state.bottomNumber, true);
    console.setColor(2, 4);
    console.setCursor(row, col + 4);
    console.printText(state.operatorSign, false);

    drawAnswerBox(console, state);
    console.setCursor(row, col + 11);
    console.setCursorVisible(true, 2, 10);
    return GameStep::AnswerKeyLoop;
}

}  // namespace zel
