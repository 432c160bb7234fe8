#include "leave_game.h"

#include "console.h"
#include "please_wait.h"

namespace zel {

void clearForQuit(Console& console) {
    console.setColor(7, 0);
    console.clearScreen();
}

void switchToMenu(Console& console) {
    console.setCursorVisible(false);
    showPleaseWait(console);
    console.runProgram("zelpick");
}

}  // namespace zel
