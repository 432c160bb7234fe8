#include "game/answer_box.h"

#include "console/console.h"
#include "console/cp437.h"
#include "console/text_colours.h"
#include "game/game_state.h"

namespace zel {

void drawAnswerBox(Console& console, const GameState& state) {
    const int row = state.ladderRow;
    const int col = state.ladderCol + 10;
    console.setColor(kGreen, kBlack);
    // Lowest row first. Above the bottom rung the box's lowest row is the
    // top of the box below, so the junction replaces its top edge.
    console.setCursor(row + 1, col);
    console.printText(cp437(row == 21 ? "╚═══╝" : "╠═══╣"), true);
    console.setCursor(row, col);
    console.printText(cp437("║   ║"), true);
    console.setCursor(row - 1, col);
    console.printText(cp437("╔═══╗"), true);
}

int answerValueOf(std::string_view answerText) { return static_cast<int>(textToNumber(answerText)); }

}  // namespace zel
