/*
 * Takes the console and the game state from launch to the first problem. startUp reads the
 * hand-off number before it touches the screen, but applies it last, through setMode, once the
 * playing field is drawn. In between come the title, a three-second wait, the help pages, the
 * tunes and the function key texts.
 */
#include "game/start_up.h"

#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "console/key_codes.h"
#include "console/text_colours.h"
#include "game/help_pages.h"
#include "game/playing_field.h"
#include "services/handoff.h"

namespace zel {

namespace {

constexpr const char* kResetTune = "MBT255MLL64O5CC#DD#EFF#GG#AA#B";
constexpr const char* kCorrectTune = "L64T200N70";

}  // namespace

// The loop has to come first: run after the three assignments, it would wipe their texts again.
void programFunctionKeys(Console& console) {
    for (int n = 1; n <= 10; ++n) console.assignFunctionKey(n, "");
    console.assignFunctionKey(1, key_text::kF1);
    console.assignFunctionKey(2, key_text::kF2);
    console.assignFunctionKey(5, key_text::kF5);
}

void titleScreen(Console& console) {
    // Both title lines are 24 characters wide too, so bars and text fill columns 9 to 32 as one
    // solid panel from row 6 to row 10.
    const std::string bar(24, '\xDB');
    console.setColor(kRed, kBlack);
    for (int row : {6, 8, 10}) {
        console.setCursor(row, 9);
        console.printText(bar, true);
    }
    console.setColor(kGreen, kRed);
    console.setCursor(7, 9);
    console.printText("       TALLIQUORN       ", true);
    console.setColor(kBrightWhite, kRed);
    console.setCursor(9, 9);
    console.printText(" addition & subtraction ", true);
}

void setMode(GameState& state, float handOff) {
    state.mixedMode = handOff != 1 && handOff != 2;
    if (handOff == 1) {
        state.problemType = ProblemKind::Subtraction;
        state.modeLabel = "  SUB";
    } else if (handOff == 2) {
        state.problemType = ProblemKind::Addition;
        state.modeLabel = "  ADD";
    } else {
        // problemType keeps its earlier value here; only mixedMode and the label tell that the
        // game is mixed.
        state.modeLabel = "ADD/SUB";
    }
}

GameStep startUp(Console& console, GameState& state) {
    // The hand-off file comes first: a missing or empty one stops the game
    // before anything is drawn.
    const float handOff = readHandOff(console);

    console.setScreenPages(0, 0);
    console.setColor(kGreen, kBlack, kBlack);
    console.selectTextScreen();
    console.setCursorVisible(false);
    console.clearScreen();
    console.hideFunctionKeyLine();
    console.setCursorVisible(false);
    console.reseedFromClock();

    titleScreen(console);
    console.setColor(kWhite, kBlack);
    console.waitSeconds(3);
    drawHelpPages(console);

    state.resetTune = kResetTune;
    state.correctTune = kCorrectTune;
    programFunctionKeys(console);

    // Page 0 is selected again, whatever page drawHelpPages left, so that the clear and the
    // playing field land where the title stood.
    console.setScreenPages(0, 0);
    console.setColor(kGreen, kBlack);
    console.clearScreen();
    state.ladderRow = 21;
    state.ladderCol = 13;
    playingField(console);
    setMode(state, handOff);
    return GameStep::NextProblem;
}

}  // namespace zel
