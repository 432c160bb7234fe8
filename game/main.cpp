/*
 * Answers the command line first and starts the game only when that gives no exit status to
 * return.
 */
#include "game/game.h"
#include "platform/real_console.h"
#include "services/command_line.h"

int main(int argc, char** argv) {
    const zel::CommandLine line = zel::answerCommandLine("zelplay", argc, argv);
    if (line.exitStatus) return *line.exitStatus;
    return zel::runOnRealConsole(
        "zelplay", [](zel::Console& c) { zel::runGame(c); }, line.fullScreen);
}
