/*
 * Reads keys one at a time until one settles the answer or ends the game. Digits and Backspace
 * edit the answer through setAnswer and echo at the cursor, while Enter or an answer handed back
 * by the slate passes control on to the check. Keys that do not fit are refused and the wait goes
 * on.
 */
#include "game/answer_key_loop.h"

#include "console/console.h"
#include "console/key_codes.h"
#include "game/answer_box.h"
#include "game/help_pages.h"
#include "game/leave_game.h"
#include "game/slate.h"

namespace zel {

namespace {

using namespace key_text;

// Text and value change together, because the check compares only answerValue; an emptied text
// gives 0.
void setAnswer(GameState& state, std::string text) {
    state.answerText = std::move(text);
    state.answerValue = answerValueOf(state.answerText);
}

}  // namespace

GameStep answerKeyLoop(Console& console, GameState& state) {
    // Each pass is one key; "start again" is the next pass.
    for (;;) {
        state.slateDigitCount = 0;
        console.setCursorVisible(true, 2, 10);
        const std::string key = console.waitForKey();

        if (key == kF1) {
            showProgramHelp(console);
            continue;
        }
        if (key == kF2) switchToMenu(console);
        if (key == kEsc) {
            clearForQuit(console);
            return GameStep::End;
        }
        if (key == kF5) {
            switch (openSlate(console, state)) {
                case SlateOutcome::HandedBack: return GameStep::CheckAnswer;
                case SlateOutcome::Quit: return GameStep::End;
                case SlateOutcome::Left: continue;
            }
            continue;
        }
        if (key == kBackspace) {
            if (state.answerText.empty()) {
                console.refuseKey();
                continue;
            }
            std::string shorter = state.answerText;
            shorter.pop_back();
            setAnswer(state, std::move(shorter));
            // The cursor stands just past the last digit and printing moves it on, so it steps
            // back twice: from column 26 to 25, blank, then from 26 to 25 again.
            const int row = console.cursorRow();
            console.setCursor(row, console.cursorCol() - 1);
            console.printText(" ", false);
            console.setCursor(row, console.cursorCol() - 1);
            continue;
        }
        if (key == kEnter) return GameStep::CheckAnswer;

        const auto first = static_cast<unsigned char>(key[0]);
        if (first < '0' || first > '9' || state.answerText.size() >= 3) {
            console.refuseKey();
            continue;
        }
        setAnswer(state, state.answerText + key[0]);
        console.printText(std::string(1, key[0]), false);
        console.setCursorVisible(true, 2, 10);
    }
}

}  // namespace zel
