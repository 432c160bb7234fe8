// The addition work slate: the sum is worked from the ones column leftwards,
// each answer digit on row 13 and the carry above the next column on row 9.
// Column 4 is the hundreds column, 5 the tens and 6 the ones column. The
// slate hands its answer back as soon as the answer row holds as many
// digits as the correct answer has.
#include <string>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/text_colours.h"
#include "game/game_state.h"
#include "game/help_pages.h"
#include "game/leave_game.h"
#include "game/slate_steps.h"

namespace zel {
namespace {

using namespace key_text;

// D: the number of decimal digits of the correct answer.
int digitTarget(const GameState& state) {
    return static_cast<int>(numberToText(static_cast<float>(state.correctAnswer)).size()) - 1;
}

void drawAdditionSlate(Console& console, const GameState& state) {
    console.setCursor(10, 4);
    console.printNumber("###", static_cast<float>(state.topNumber), true);
    console.setCursor(11, 4);
    console.printNumber("###", static_cast<float>(state.bottomNumber), true);
    console.setCursor(12, 4);
    console.printText("\xC4\xC4\xC4", true);
    console.setCursor(kAnswerRow, kOnesCol);
}

// Cursor on the answer cell (13, c); green on black.
StepResult answerDigit(Console& console, GameState& state, const std::string& key, int target) {
    if (key == kF2) switchToMenu(console);
    if (key == kEsc) return quitFromSlate(console);
    if (key == kF5) {
        showAdditionSlateHelp(console);
        return SlateStep::AnswerDigit;
    }
    if (isRightArrow(key)) {
        takeDigitBack(console, state);
        return SlateStep::AnswerDigit;
    }
    console.setCursorVisible(false);
    if (key == kEnter) return leaveSlate(console, state);
    if (!isDigit(key)) {
        console.refuseKey();
        return SlateStep::AnswerDigit;
    }
    console.printText(key, false);
    console.setCursorVisible(false);
    console.setCursor(kMarkRow, console.cursorCol() - 2);
    console.setColor(kRed, kBlack);
    state.slateDigitCount += 1;
    if (state.slateDigitCount == target) return handBackSlateAnswer(console, state);
    return SlateStep::CarryDigit;
}

// Cursor on the carry cell (9, k); red on black.
StepResult carryDigit(Console& console, GameState& state, const std::string& key) {
    if (key == kF5) {
        showAdditionSlateHelp(console);
        return SlateStep::CarryDigit;
    }
    if (isDownArrow(key)) {
        console.setCursor(console.cursorRow() + 4, console.cursorCol());
        console.setColor(kGreen, kBlack);
        return SlateStep::AnswerDigit;
    }
    if (key == kEnter) {
        console.setCursorVisible(false);
        return leaveSlate(console, state);
    }
    if (!isDigit(key) && key != kSpace) {
        console.refuseKey();
        return SlateStep::CarryDigit;
    }
    console.setCursorVisible(false);
    console.printText(key, false);
    console.setColor(kGreen, kBlack);
    console.setCursor(kAnswerRow, console.cursorCol() - 1);
    return SlateStep::AnswerDigit;
}

}  // namespace

SlateOutcome additionSlate(Console& console, GameState& state) {
    const int target = digitTarget(state);
    drawAdditionSlate(console, state);
    SlateStep step = SlateStep::AnswerDigit;
    for (;;) {
        console.setCursorVisible(true);
        const std::string key = console.waitForKey();
        const StepResult result =
            step == SlateStep::CarryDigit ? carryDigit(console, state, key) : answerDigit(console, state, key, target);
        if (const auto* outcome = std::get_if<SlateOutcome>(&result)) return *outcome;
        step = std::get<SlateStep>(result);
    }
}

}  // namespace zel
