#include "answer_box.h"

#include "console.h"
#include "cp437.h"
#include "game_state.h"
#include "whole_number.h"

namespace zel {

void drawAnswerBox(Console& console, const GameState& state) {
    const int row = wholeNumber(state.ladderRow);
    const int col = wholeNumber(state.ladderCol) + 10;
    console.setColor(2, 0);
    // Lowest row first. Above the bottom rung the box's lowest row is the
    // top of the box below, so the junction replaces its top edge.
    console.setCursor(row + 1, col);
    console.printText(cp437(row == 21 ? "╚═══╝" : "╠═══╣"), true);
    console.setCursor(row, col);
    console.printText(cp437("║   ║"), true);
    console.setCursor(row - 1, col);
    console.printText(cp437("╔═══╗"), true);
}

}  // namespace zel
