/*
 * Provides the screen clear for quitting and the handover to the menu program, from which control
 * does not return here.
 */
#include "game/leave_game.h"

#include "console/console.h"
#include "console/text_colours.h"
#include "services/please_wait.h"

namespace zel {

void clearForQuit(Console& console) {
    console.setColor(kWhite, kBlack);
    console.clearScreen();
}

void switchToMenu(Console& console) {
    console.setCursorVisible(false);
    showPleaseWait(console);
    console.runProgram("zelpick");
}

}  // namespace zel
