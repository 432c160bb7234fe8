// Whole games on the headless console: a hand-off file in a temporary
// folder, a fixed time of day, and a pupil who reads the problem off the
// rung and types at the keyboard whenever the game waits for a key with
// nothing left to type.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_memory.h"
#include "game/game_state.h"
#include "headless/headless_platform.h"

namespace zel::game_test {

// A problem as the screen shows it on a rung: operands in columns 14-15 and
// 19-20, the sign in column 17.
struct RungProblem {
    int row = 0;
    int top = 0;
    int bottom = 0;
    char sign = ' ';
    int answer() const { return sign == '+' ? top + bottom : top - bottom; }
};

class PupilPlatform : public HeadlessPlatform {
public:
    // Called when the game waits for a key and the script has run out; the
    // handler scripts the next keys (or none: input ends, the game ends).
    std::function<void()> onKeyWait;
    // Called once when a wait with a deadline begins.
    std::function<void(std::int64_t deadlineNs)> onTimedWait;

    void waitForInput(std::uint32_t seen, std::int64_t deadlineNs) override;

private:
    std::int64_t lastDeadline_ = -1;
};

// The cells and attributes of one page, comparable.
struct PageSnapshot {
    std::vector<std::uint16_t> cells;  // character | attribute << 8
    bool operator==(const PageSnapshot&) const = default;
};
PageSnapshot snapshot(const ConsoleMemory& mem, int page = 0);

class Game {
public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void writeHandOff(const std::string& bytes);
    // The whole program as main runs it: 0 when it ended, 1 after a
    // fatal-error stop. ProgramSwitched passes through.
    int play();

    // The problem on the cursor's row of page 0 (the current rung while the
    // game waits for an answer).
    RungProblem problem() const;
    RungProblem problemAt(int row) const;

    // Page 0's text from (row, col), len cells, as code page 437 codes.
    std::string text(int row, int col, int len) const;
    const Cell& cell(int row, int col) const;
    int fg(int row, int col) const { return attrFg(cell(row, col).attr); }
    int bg(int row, int col) const { return attrBg(cell(row, col).attr); }
    bool blink(int row, int col) const { return attrBlink(cell(row, col).attr); }
    int cursorRow() const { return mem.cursor[0].row; }
    int cursorCol() const { return mem.cursor[0].col; }
    bool cursorShown() const { return mem.cursorShown.load(); }

    PupilPlatform platform;
    ConsoleMemory& mem = platform.memory();
    Console console{platform};
    std::string dir;
};

// The cp437 text of an answer through "###": 7 -> "  7".
std::string field3(int value);

}  // namespace zel::game_test
