#include "menu/menu.h"
#include "platform/real_console.h"
#include "services/command_line.h"

int main(int argc, char** argv) {
    if (const auto answered = zel::answerCommandLine("zelpick", argc, argv)) return *answered;
    return zel::runOnRealConsole("zelpick", [](zel::Console& c) { zel::runMenu(c); });
}
