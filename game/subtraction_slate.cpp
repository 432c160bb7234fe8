// The subtraction work slate: first the borrow decision above the ones
// column of the minuend, then the ones and the tens digit of the difference
// on row 13. A borrow shows a black-on-red 1 above the minuend's ones digit
// (which turns black on red too) and the minuend's tens digit lowered by one
// in yellow. The answer is handed back after exactly two digits.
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

constexpr int kDigitTarget = 2;

// Drawn when the slate opens and again whenever UP ARROW restarts it; the
// colour is green on black both times. Row 13 is left as it stands.
void drawSubtractionSlate(Console& console, const GameState& state) {
    console.setCursor(kMarkRow, 4);
    console.printText("   ", false);
    console.setCursor(10, 4);
    console.printNumber("###", static_cast<float>(state.topNumber), true);
    console.setCursor(11, 4);
    console.printNumber("###", static_cast<float>(state.bottomNumber), true);
    console.setCursor(12, 4);
    console.printText("\xC4\xC4\xC4", true);
    console.setColor(kGreen, kBlack);
    console.setCursor(kMarkRow, kOnesCol);
    console.printText(" ", false);
    console.setCursor(kMarkRow, kOnesCol);
    console.setCursorVisible(true, 2, 10);
}

// The borrow mark at (9, 6), the ones digit below it redrawn black on red,
// and the tens digit at (10, 5) lowered by one in yellow. The cursor ends
// at (10, 7).
void drawBorrow(Console& console) {
    console.setColor(kBlack, kRed);
    console.printText("1", false);
    console.setCursor(console.cursorRow() + 1, console.cursorCol() - 1);
    console.printText(std::string(1, static_cast<char>(console.charAt(console.cursorRow(), console.cursorCol()))),
                      false);
    console.setColor(kYellow, kBlack);
    console.setCursor(console.cursorRow(), console.cursorCol() - 2);
    const int tens = console.charAt(console.cursorRow(), console.cursorCol());
    console.printText(std::string(1, static_cast<char>(tens - 1)), false);
    console.setCursor(console.cursorRow(), console.cursorCol() + 1);
}

// Cursor on the borrow cell (9, 6).
StepResult borrowDecision(Console& console, GameState& state, const std::string& key) {
    if (key == kEsc) return quitFromSlate(console);
    if (key == kF2) switchToMenu(console);
    if (key == kF5) {
        showSubtractionSlateHelp(console);
        return SlateStep::BorrowDecision;
    }
    console.setCursorVisible(false);
    if (key == kEnter) return leaveSlate(console, state);
    const bool noBorrow = isDownArrow(key) || key == kSpace || key == "0";
    if (!noBorrow && key != "1") {
        console.refuseKey();
        return SlateStep::BorrowDecision;
    }
    if (noBorrow)
        console.setCursor(console.cursorRow(), console.cursorCol() + 1);
    else
        drawBorrow(console);
    // Both ways the cursor stands in column 7; the ones answer cell is below-left.
    console.setColor(kGreen, kBlack);
    console.setCursor(kAnswerRow, console.cursorCol() - 1);
    return SlateStep::AnswerDigit;
}

// Cursor on the answer cell (13, c), c being 6 or 5; green on black.
StepResult answerDigit(Console& console, GameState& state, const std::string& key) {
    console.setCursorVisible(false);
    if (key == kF5) {
        showSubtractionSlateHelp(console);
        return SlateStep::AnswerDigit;
    }
    if (isUpArrow(key)) {
        if (console.cursorCol() != kOnesCol) {
            console.refuseKey();
            return SlateStep::AnswerDigit;
        }
        console.setCursor(console.cursorRow() - 4, console.cursorCol());
        drawSubtractionSlate(console, state);
        return SlateStep::BorrowDecision;
    }
    if (isRightArrow(key)) {
        takeDigitBack(console, state);
        return SlateStep::AnswerDigit;
    }
    if (key == kEnter) return leaveSlate(console, state);
    if (!isDigit(key)) {
        console.refuseKey();
        return SlateStep::AnswerDigit;
    }
    console.printText(key, false);
    console.setCursor(console.cursorRow(), console.cursorCol() - 2);
    state.slateDigitCount += 1;
    if (state.slateDigitCount == kDigitTarget) return handBackSlateAnswer(console, state);
    return SlateStep::AnswerDigit;
}

}  // namespace

SlateOutcome subtractionSlate(Console& console, GameState& state) {
    drawSubtractionSlate(console, state);
    SlateStep step = SlateStep::BorrowDecision;
    for (;;) {
        console.setCursorVisible(true);
        const std::string key = console.waitForKey();
        const StepResult result =
            step == SlateStep::BorrowDecision ? borrowDecision(console, state, key) : answerDigit(console, state, key);
        if (const auto* outcome = std::get_if<SlateOutcome>(&result)) return *outcome;
        step = std::get<SlateStep>(result);
    }
}

}  // namespace zel
