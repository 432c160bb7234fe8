#include "real_console.h"
#include "menu.h"

int main() { return zel::runOnRealConsole("zelpick", [](zel::Console& c) { zel::runMenu(c); }); }
