// A game console as the work slates and help pages find it: the game's
// function keys, the help pages drawn behind page 0, and a problem on the
// bottom rung with the cursor in its answer box. Each world is fresh, so a
// test can run a key sequence up to any point and look at the screen there.
#pragma once

#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/program_error.h"
#include "console/screen_text.h"
#include "game/answer_box.h"
#include "game/game_state.h"
#include "game/help_pages.h"
#include "game/slate.h"
#include "game/start_up.h"
#include "headless/headless_platform.h"
#include "tests/golden_screen.h"

namespace zel::slate_test {

// Keys as a script names them.
inline constexpr KeyPress kF1 = keys::f(1);
inline constexpr KeyPress kF2 = keys::f(2);
inline constexpr KeyPress kF3 = keys::f(3);
inline constexpr KeyPress kF5 = keys::f(5);
inline constexpr KeyPress kEnter = keys::kEnter;
inline constexpr KeyPress kEsc = keys::kEsc;
inline constexpr KeyPress kSpace = keys::kSpace;
inline constexpr KeyPress kUp = keys::kUp;
inline constexpr KeyPress kDown = keys::kDown;
inline constexpr KeyPress kLeft = keys::kLeft;
inline constexpr KeyPress kRight = keys::kRight;
inline constexpr KeyPress kBackspace = keys::kBackspace;
inline constexpr KeyPress key(char c) { return KeyPress{static_cast<std::uint8_t>(c), 0}; }

using Keys = std::vector<KeyPress>;

// The character codes of n cells of page 0 from (row, col).
inline std::string cellText(const ConsoleMemory& mem, int row, int col, int n) {
    std::string out;
    for (int c = col; c < col + n; ++c) out.push_back(static_cast<char>(cellAt(mem, 0, row, c).ch));
    return out;
}

// Everything a refused key must leave alone: page 0's cells, its cursor, the
// current colours, the slate's digit count.
struct Snapshot {
    std::vector<std::uint8_t> cells;
    int row, col, fg, bg;
    int slateDigitCount;
    bool operator==(const Snapshot&) const = default;
};

class World {
public:
    static constexpr int kRung = 21;

    World() {
        con.setScreenPages(0, 0);
        con.setColor(2, 0, 0);
        con.selectTextScreen();
        con.setCursorVisible(false);
        con.clearScreen();
        drawHelpPages(con);
        programFunctionKeys(con);
        con.setColor(2, 0);
        con.clearScreen();
    }

    // A problem on the bottom rung, with `typed` already in its answer box and
    // the cursor behind it, as answer entry leaves it when F5 is pressed.
    void problem(int top, int bottom, char sign, const std::string& typed = "") {
        state.topNumber = top;
        state.bottomNumber = bottom;
        state.correctAnswer = sign == '+' ? top + bottom : top - bottom;
        state.problemType = sign == '+' ? ProblemKind::Addition : ProblemKind::Subtraction;
        state.ladderRow = kRung;
        state.answerText = typed;
        state.answerValue = answerValueOf(typed);
        con.setColor(2, 0);
        con.setCursor(kRung, 24);
        con.printText(typed, false);
        state.slateDigitCount = 0;
    }

    // Opens the slate with these keys scripted; nothing when the keys ran out
    // while the slate still waited for one.
    std::optional<SlateOutcome> open(const Keys& script) {
        if (platform.memory().inputEnded.load()) ADD_FAILURE() << "this world already ran out of keys";
        for (const KeyPress& k : script) platform.scriptKey(k);
        try {
            return openSlate(con, state);
        } catch (const InputEnded&) {
            return std::nullopt;
        }
    }

    const Cell& cell(int row, int col) { return cellAt(platform.memory(), 0, row, col); }
    std::string text(int row, int col, int n) { return cellText(platform.memory(), row, col, n); }
    // The colours of n cells of page 0 as runs (golden_screen.h): "20x3".
    std::string colours(int row, int col, int n) { return colourRuns(platform.memory(), 0, row, col, n); }
    std::pair<int, int> cursor() const { return {con.cursorRow(), con.cursorCol()}; }
    bool cursorShown() { return platform.memory().cursorShown.load(); }
    int visiblePage() { return platform.memory().visiblePage.load(); }
    int bells() const { return platform.bellCount(); }

    Snapshot snapshot() {
        const auto& page = platform.memory().cells[0];
        std::vector<std::uint8_t> bytes(sizeof page);
        std::memcpy(bytes.data(), &page, sizeof page);
        return Snapshot{
            bytes, con.cursorRow(), con.cursorCol(), con.foreground(), con.background(), state.slateDigitCount};
    }

    HeadlessPlatform platform;
    Console con{platform};
    GameState state;
};

}  // namespace zel::slate_test
