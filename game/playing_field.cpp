#include "game/playing_field.h"

#include <string_view>

#include "console/console.h"
#include "console/cp437.h"
#include "console/text_colours.h"

namespace zel {

namespace {

void put(Console& console, int row, int col, std::string_view utf8, bool lineBreak) {
    console.setCursor(row, col);
    console.printText(cp437(utf8), lineBreak);
}

}  // namespace

void playingField(Console& console) {
    // The ladder grid: columns 13 to 21, rows 2 to 22; rungs on the odd rows.
    console.setColor(kCyan, kBlue);
    put(console, 2, 13, "╔══╦═╦══╗", true);
    for (int row = 4; row <= 20; row += 2) put(console, row, 13, "╠══╬═╬══╣", true);
    for (int row = 3; row <= 21; row += 2) put(console, row, 13, "║  ║ ║  ║", true);
    put(console, 22, 13, "╚══╩═╩══╝", false);

    // The score box: columns 30 to 36, rows 2 to 6.
    console.setColor(kBlue, kGreen);
    put(console, 2, 30, "╔═════╗", true);
    put(console, 3, 30, "║     ║", true);
    put(console, 4, 30, "╠═════╣", true);
    put(console, 5, 30, "║     ║", true);
    put(console, 6, 30, "╚═════╝", true);
    put(console, 3, 31, "SCORE", false);

    // The problem-count box: columns 31 to 35, rows 8 to 10.
    console.setColor(kGreen, kRed);
    put(console, 8, 31, "╔═══╗", true);
    put(console, 9, 31, "║   ║", true);
    put(console, 10, 31, "╚═══╝", true);

    // The work-slate frame: columns 1 to 9, rows 5 to 15, its label strip on
    // row 6 and its body (rows 8 to 14) left black.
    put(console, 5, 1, "╔═══════╗", true);
    put(console, 6, 1, "║       ║", true);
    put(console, 7, 1, "╠═══════╣", true);
    for (int row = 8; row <= 14; ++row) {
        put(console, row, 1, "║", false);
        put(console, row, 9, "║", false);
    }
    put(console, 15, 1, "╚═══════╝", true);

    // The key legend on rows 22 and 24.
    console.setColor(kBlue, kBlack);
    put(console, 22, 1, "F1 = HELP", true);
    put(console, 24, 1, "F2 = MENU", false);
    put(console, 24, 13, "F5 = Use slate", false);
    put(console, 24, 30, "Esc = QUIT", false);
}

}  // namespace zel
