#include "game/game.h"
#include "platform/real_console.h"
#include "services/command_line.h"

int main(int argc, char** argv) {
    if (const auto answered = zel::answerCommandLine("zelplay", argc, argv)) return *answered;
    return zel::runOnRealConsole("zelplay", [](zel::Console& c) { zel::runGame(c); });
}
