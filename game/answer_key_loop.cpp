#include "answer_key_loop.h"

#include "console.h"
#include "help_pages.h"
#include "leave_game.h"
#include "slate.h"

namespace zel {

namespace {

// The function keys as the game has them programmed, and the plain keys.
constexpr char kF1 = '\xC9';
constexpr char kF2 = '\xCA';
constexpr char kF5 = '\xCD';
constexpr char kEsc = 27;
constexpr char kBackspace = 8;
constexpr char kEnter = 13;

bool is(const std::string& key, char ch) { return key.size() == 1 && key[0] == ch; }

void setAnswer(GameState& state, std::string text) {
    state.answerText = std::move(text);
    state.answerValue = textToNumber(state.answerText);
}

}  // namespace

GameStep answerKeyLoop(Console& console, GameState& state) {
    // Each pass is one key; "start again" is the next pass.
    for (;;) {
        state.slateDigitCount = 0;
        console.setCursorVisible(true, 2, 10);
        state.keyText = console.waitForKey();
        const std::string& key = state.keyText;

        if (is(key, kF1)) {
            showProgramHelp(console);
            continue;
        }
        if (is(key, kF2)) switchToMenu(console);
        if (is(key, kEsc)) {
            clearForQuit(console);
            return GameStep::End;
        }
        if (is(key, kF5)) {
            switch (openSlate(console, state)) {
                case SlateOutcome::HandedBack: return GameStep::CheckAnswer;
                case SlateOutcome::Quit: return GameStep::End;
                case SlateOutcome::Left: continue;
            }
            continue;
        }
        if (is(key, kBackspace)) {
            if (state.answerText.empty()) {
                console.refuseKey();
                continue;
            }
            std::string shorter = state.answerText;
            shorter.pop_back();
            setAnswer(state, std::move(shorter));
            const int row = console.cursorRow();
            console.setCursor(row, console.cursorCol() - 1);
            console.printText(" ", false);
            console.setCursor(row, console.cursorCol() - 1);
            continue;
        }
        if (is(key, kEnter)) return GameStep::CheckAnswer;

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
