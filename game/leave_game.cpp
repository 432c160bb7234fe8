#include "leave_game.h"

#include "console.h"
#include "please_wait.h"
#include "text_colours.h"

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
