/*
 * Runs the menu on the real console, unless the command line already yields an exit status, which
 * is returned at once.
 */
#include "menu/menu.h"
#include "platform/real_console.h"
#include "services/command_line.h"

int main(int argc, char** argv) {
    const zel::CommandLine line = zel::answerCommandLine("zelpick", argc, argv);
    if (line.exitStatus) return *line.exitStatus;
    return zel::runOnRealConsole(
        "zelpick", [](zel::Console& c) { zel::runMenu(c); }, line.fullScreen);
}
