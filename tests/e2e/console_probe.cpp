// A small program on the real console for the end-to-end test: it draws
// known text in known colours, shows each key it gets, and on command
// changes the border alone, switches to its partner, stops with a program
// error, crashes, hangs or damages the console's memory.
// Built twice, as zel_probe_a and zel_probe_b; each knows itself by the
// name it was started under.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/cp437.h"
#include "console/program_error.h"
#include "game/siren.h"
#include "platform/real_console.h"
#include "services/please_wait.h"

namespace {

void showKey(zel::Console& con, const std::string& key, int count) {
    std::string codes = "KEY";
    for (char c : key) {
        codes += ' ';
        codes += std::to_string(static_cast<unsigned char>(c));
    }
    con.setColor(7, 0);
    con.setCursor(6, 1);
    con.printText(codes + "    ", false);
    con.setCursor(7, 1);
    con.printText("COUNT " + std::to_string(count) + "  ", false);
}

void probeA(zel::Console& con) {
    con.setScreenPages(0, 0);
    con.setColor(7, 0, 0);
    con.selectTextScreen();
    con.setCursorVisible(false);
    con.clearScreen();
    con.setColor(14, 1);
    con.printText("PROBE A", true);
    con.setColor(12, 0);
    con.printText(zel::cp437("╔══╗─█"), true);
    con.setColor(31, 4);
    con.printText("BLINK", true);
    con.setColor(7, 0);
    con.printText("PID " + std::to_string(getpid()), true);
    for (int count = 1;; ++count) {
        const std::string key = con.waitForKey();
        if (key == "o") {
            // The border green and nothing else written, not even the key:
            // a change of the border alone.
            con.setColor(std::nullopt, std::nullopt, 2);
            continue;
        }
        showKey(con, key, count);
        if (key == "\x1b") return;
        if (key == "x") {
            con.setCursorVisible(false);
            con.setColor(7, 0);
            zel::showPleaseWait(con);
            con.runProgram("zel_probe_b");
        }
        if (key == "f") throw zel::ProgramError(zel::kFileNotFound);
        if (key == "c") std::abort();  // a crash
        if (key == "h")
            for (;;) pause();  // deaf to everything but signals
        if (key == "w") {
            con.printText("WAITING", false);
            con.waitSeconds(30);
            con.printText(" DONE", false);
        }
        if (key == "b") con.beep();
        if (key == "s") {
            zel::playSiren(con);  // the game's, 13 s
            con.printText("SIREN DONE", false);
        }
        if (key == "k") {
            // The cursor shown in the line-full state: on column 40.
            con.setCursor(10, 31);
            con.printText("0123456789", false);
            con.setCursorVisible(true, 2, 10);
        }
        if (key == "m") con.runProgram("zel_probe_missing");
        if (key == "D") {
            // A page number out of range in the memory, as a forger could
            // write it: the program's next print finds it.
            con.memory().activePage = 206;
            con.printText("NEVER", false);
        }
        if (key == "d") {
            // A visible page out of range, shown to the host.
            con.memory().visiblePage = 9;
            con.platform().screenChanged();
        }
        if (key == "g") {
            // The whole screen light grey on blue inside a red border: the
            // picture's edges show.
            con.setColor(7, 1, 4);
            con.clearScreen();
            con.printText("EDGES", true);
        }
        if (key == "n") {
            // Nothing blinks and the cursor is hidden.
            con.setCursorVisible(false);
            con.setColor(7, 0);
            con.clearScreen();
            con.printText("STILL", true);
        }
    }
}

void probeB(zel::Console& con) {
    // The picture of the program before is still there.
    const int seen = con.charAt(10, 14);
    con.setColor(10, 0);
    con.setCursor(12, 1);
    con.printText(std::string("B SAW ") + static_cast<char>(seen), true);
    for (int count = 1;; ++count) {
        const std::string key = con.waitForKey();
        showKey(con, key, count);
        if (key == "\x1b") return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* slash = std::strrchr(argv[0], '/');
    const std::string name = slash != nullptr ? slash + 1 : argv[0];
    // As the programs take it: a window opened full screen.
    const bool fullScreen = argc == 2 && std::strcmp(argv[1], "--full-screen") == 0;
    if (name == "zel_probe_b") return zel::runOnRealConsole(name, probeB, fullScreen);
    return zel::runOnRealConsole(name, probeA, fullScreen);
}
