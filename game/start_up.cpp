#include "start_up.h"

#include <string>

#include "console.h"
#include "cp437.h"
#include "handoff.h"
#include "help_pages.h"
#include "playing_field.h"

namespace zel {

namespace {

constexpr const char* kResetTune = "MBT255MLL64O5CC#DD#EFF#GG#AA#B";
constexpr const char* kCorrectTune = "L64T200N70";

// F1, F2 and F5 arrive as these single characters during the game.
void programFunctionKeys(Console& console) {
    for (int n = 1; n <= 10; ++n) console.assignFunctionKey(n, "");
    console.assignFunctionKey(1, std::string(1, '\xC9'));
    console.assignFunctionKey(2, std::string(1, '\xCA'));
    console.assignFunctionKey(5, std::string(1, '\xCD'));
}

}  // namespace

void titleScreen(Console& console) {
    const std::string bar(24, '\xDB');
    console.setColor(4, 0);
    for (int row : {6, 8, 10}) {
        console.setCursor(row, 9);
        console.printText(bar, true);
    }
    console.setColor(2, 4);
    console.setCursor(7, 9);
    console.printText("       TALLIQUORN       ", true);
    console.setColor(15, 4);
    console.setCursor(9, 9);
    console.printText(" addition & subtraction ", true);
}

void setMode(GameState& state) {
    const float type = state.problemType;
    const bool known = type == 0 || type == 1 || type == 2;
    if (type == 0 || !known) state.mixedMode = 1;
    if (type == 1)
        state.modeLabel = "  SUB";
    else if (type == 2)
        state.modeLabel = "  ADD";
    else
        state.modeLabel = "ADD/SUB";
}

GameStep startUp(Console& console, GameState& state) {
    // The hand-off file comes first: a missing or empty one stops the game
    // before anything is drawn.
    state.problemType = readHandOff(console);

    console.setScreenPages(0, 0);
    console.setColor(2, 0, 0);
    console.selectTextScreen();
    console.setCursorVisible(false);
    console.clearScreen();
    console.hideFunctionKeyLine();
    console.setCursorVisible(false);
    console.reseedFromClock();

    titleScreen(console);
    console.setColor(7, 0);
    console.waitSeconds(3);
    drawHelpPages(console);

    state.resetTune = kResetTune;
    state.correctTune = kCorrectTune;
    programFunctionKeys(console);

    console.setScreenPages(0, 0);
    console.setColor(2, 0);
    console.clearScreen();
    state.ladderRow = 21;
    state.ladderCol = 13;
    playingField(console);
    setMode(state);
    return GameStep::NextProblem;
}

}  // namespace zel
