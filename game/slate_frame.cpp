// Opening a work slate, and the ways it closes. The slate works in columns
// 4 to 6 of rows 9 to 13 on the slate board; its label "F5 = HELP" stands
// below the board on row 17.
#include <string>

#include "console/console.h"
#include "console/text_colours.h"
#include "game/answer_box.h"
#include "game/game_state.h"
#include "game/leave_game.h"
#include "game/slate.h"
#include "game/slate_steps.h"

namespace zel {
namespace {

constexpr int kLabelRow = 17;
constexpr int kFirstAnswerCol = 24;  // first of the answer box's cells, columns 24 to 26

void eraseLabel(Console& console) {
    console.setCursor(kLabelRow, 1);
    console.printText("         ", true);
}

void returnToAnswerBox(Console& console, const GameState& state, int colOffset) {
    console.setCursor(state.savedCursorRow, state.savedCursorCol + colOffset);
}

}  // namespace

SlateOutcome openSlate(Console& console, GameState& state) {
    console.setCursorVisible(false);
    console.setCursor(console.cursorRow(), kFirstAnswerCol);
    state.savedCursorRow = console.cursorRow();
    state.savedCursorCol = console.cursorCol();
    console.setCursorVisible(false);
    console.setColor(kRed, kBlack);
    console.setCursor(kLabelRow, 1);
    console.printText("F5 = HELP", true);
    console.setColor(kGreen, kBlack);
    switch (state.problemType) {
        case ProblemKind::Addition: return additionSlate(console, state);
        case ProblemKind::Subtraction: return subtractionSlate(console, state);
    }
    return leaveSlate(console, state);
}

SlateOutcome leaveSlate(Console& console, GameState& state) {
    console.setCursorVisible(false);
    eraseLabel(console);
    // Behind the digits typed before F5, so that the next digit goes after
    // them and the box shows what Enter will submit.
    returnToAnswerBox(console, state, static_cast<int>(state.answerText.size()));
    console.setColor(kGreen, kBlack);
    return SlateOutcome::Left;
}

void readSlateAnswer(Console& console, GameState& state) {
    std::string text;
    for (int col = 4; col <= 6; ++col) text.push_back(static_cast<char>(console.charAt(kAnswerRow, col)));
    state.answerText = text;
    state.answerValue = answerValueOf(state.answerText);
}

SlateOutcome handBackSlateAnswer(Console& console, GameState& state) {
    console.setCursorVisible(false);
    readSlateAnswer(console, state);
    eraseLabel(console);
    returnToAnswerBox(console, state, 0);
    console.setColor(kGreen, kBlack);
    console.printNumber("###", static_cast<float>(state.answerValue), false);
    return SlateOutcome::HandedBack;
}

void takeDigitBack(Console& console, GameState& state) {
    if (console.cursorCol() < kOnesCol) {
        console.printText(" ", false);
        state.slateDigitCount -= 1;
    } else {
        console.refuseKey();
    }
}

SlateOutcome quitFromSlate(Console& console) {
    clearForQuit(console);
    return SlateOutcome::Quit;
}

}  // namespace zel
