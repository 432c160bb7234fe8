#include "real_console.h"
#include "game.h"

int main() { return zel::runOnRealConsole("zelplay", [](zel::Console& c) { zel::runGame(c); }); }
