// Opening a work slate, and the ways it closes. The slate works in columns
// 4 to 6 of rows 9 to 13 on the slate board; its label "F5 = HELP" stands
// below the board on row 17.
#include <string>

#include "console.h"
#include "game_state.h"
#include "leave_game.h"
#include "slate.h"
#include "slate_steps.h"

namespace zel {
namespace {

constexpr int kLabelRow = 17;
constexpr int kFirstAnswerCol = 24;  // first of the answer box's cells, columns 24 to 26

void eraseLabel(Console& console) {
    console.setCursor(kLabelRow, 1);
    console.printText("         ", true);
}

void returnToAnswerBox(Console& console, const GameState& state, int colOffset) {
    console.setCursor(static_cast<int>(state.savedCursorRow),
                      static_cast<int>(state.savedCursorCol) + colOffset);
}

}  // namespace

SlateOutcome openSlate(Console& console, GameState& state) {
    console.setCursorVisible(false);
    console.setCursor(console.cursorRow(), kFirstAnswerCol);
    state.savedCursorRow = static_cast<float>(console.cursorRow());
    state.savedCursorCol = static_cast<float>(console.cursorCol());
    console.setCursorVisible(false);
    console.setColor(4, 0);
    console.setCursor(kLabelRow, 1);
    console.printText("F5 = HELP", true);
    console.setColor(2, 0);
    if (state.operatorSign == "+") return additionSlate(console, state);
    if (state.operatorSign == "-") return subtractionSlate(console, state);
    // No problem of either kind is on screen: nothing to work.
    return leaveSlate(console, state);
}

SlateOutcome leaveSlate(Console& console, GameState& state) {
    console.setCursorVisible(false);
    eraseLabel(console);
    // Behind the digits typed before F5, so that the next digit goes after
    // them and the box shows what Enter will submit.
    returnToAnswerBox(console, state, static_cast<int>(state.answerText.size()));
    console.setColor(2, 0);
    return SlateOutcome::Left;
}

void readSlateAnswer(Console& console, GameState& state) {
    std::string text;
    for (int col = 4; col <= 6; ++col) text.push_back(static_cast<char>(console.charAt(kAnswerRow, col)));
    state.answerText = text;
    state.answerValue = textToNumber(state.answerText);
}

SlateOutcome handBackSlateAnswer(Console& console, GameState& state) {
    console.setCursorVisible(false);
    readSlateAnswer(console, state);
    eraseLabel(console);
    returnToAnswerBox(console, state, 0);
    console.setColor(2, 0);
    console.printNumber("###", state.answerValue, false);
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
