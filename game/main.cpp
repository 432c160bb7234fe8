#include "command_line.h"
#include "game.h"
#include "real_console.h"

int main(int argc, char** argv) {
    if (const auto answered = zel::answerCommandLine("zelplay", argc, argv)) return *answered;
    return zel::runOnRealConsole("zelplay", [](zel::Console& c) { zel::runGame(c); });
}
