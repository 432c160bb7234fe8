#include "command_line.h"
#include "menu.h"
#include "real_console.h"

int main(int argc, char** argv) {
    if (const auto answered = zel::answerCommandLine("zelpick", argc, argv)) return *answered;
    return zel::runOnRealConsole("zelpick", [](zel::Console& c) { zel::runMenu(c); });
}
