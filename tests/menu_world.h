// The menu program on the headless console, in a fresh folder of its own:
// keys scripted in, and the screen recorded each time the program waits for
// input, so a test can look at what stood there while the pupil read it.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console.h"
#include "cp437.h"
#include "file_calls.h"
#include "handoff.h"
#include "headless_platform.h"
#include "menu.h"
#include "program_error.h"
#include "program_main.h"
#include "screen_text.h"
#include "temp_dir.h"

namespace zel::menu_test {

// Page 0 as it stood at one moment.
struct Screen {
    std::int64_t ns = 0;
    std::array<std::array<Cell, kCols>, kRows> cells{};
    int cursorRow = 1, cursorCol = 1;
    bool cursorShown = false;

    static Screen of(const ConsoleMemory& mem, std::int64_t ns) {
        Screen s;
        s.ns = ns;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) s.cells[r][c] = mem.cells[0][r][c];
        s.cursorRow = mem.cursor[0].row;
        s.cursorCol = mem.cursor[0].col;
        s.cursorShown = mem.cursorShown.load();
        return s;
    }
    std::string text(int row) const {
        std::string out;
        for (const Cell& c : cells[row - 1]) appendUtf8(out, cp437ToUnicode(c.ch));
        return out;
    }
    // The text of columns from..to of a row.
    std::string text(int row, int from, int to) const {
        std::string out;
        for (int c = from; c <= to; ++c) appendUtf8(out, cp437ToUnicode(cells[row - 1][c - 1].ch));
        return out;
    }
    // As rowColours() gives it: "20 20 13 ..." with '*' after blinking cells.
    std::string colours(int row) const {
        static const char* hex = "0123456789abcdef";
        std::string out;
        for (int c = 0; c < kCols; ++c) {
            if (c > 0) out.push_back(' ');
            out.push_back(hex[attrFg(cells[row - 1][c].attr)]);
            out.push_back(static_cast<char>('0' + attrBg(cells[row - 1][c].attr)));
            if (attrBlink(cells[row - 1][c].attr)) out.push_back('*');
        }
        return out;
    }
    bool blank() const {
        for (int r = 1; r <= kRows; ++r)
            if (text(r) != std::string(kCols, ' ')) return false;
        return true;
    }
};

// A row's colours built from runs: {{8, "20"}, {24, "13*"}, ...}; the runs
// are padded to 40 cells with the last one.
inline std::string colourRuns(std::initializer_list<std::pair<int, const char*>> runs) {
    std::string out;
    int n = 0;
    const char* last = "70";
    for (const auto& [count, pair] : runs) {
        for (int i = 0; i < count; ++i, ++n) {
            if (n > 0) out.push_back(' ');
            out += pair;
        }
        last = pair;
    }
    for (; n < kCols; ++n) {
        out.push_back(' ');
        out += last;
    }
    return out;
}

// The headless platform that keeps a picture of the screen at every wait
// for input, and lets a test act just before a wait (remove the write
// protection, put the disk back) or at the switch to the other program.
class MenuPlatform : public HeadlessPlatform {
public:
    void waitForInput(std::uint32_t seen, std::int64_t deadlineNs) override {
        waits.push_back(Screen::of(memory(), nowNs()));
        if (onWait) onWait(static_cast<int>(waits.size()) - 1);
        HeadlessPlatform::waitForInput(seen, deadlineNs);
    }
    void screenChanged() override {
        HeadlessPlatform::screenChanged();
        if (recordChanges) changes.push_back(Screen::of(memory(), nowNs()));
    }
    [[noreturn]] void execProgram(std::string_view name) override {
        if (onExec) onExec(name);
        HeadlessPlatform::execProgram(name);
    }

    std::vector<Screen> waits;
    std::function<void(int wait)> onWait;
    bool recordChanges = false;
    std::vector<Screen> changes;
    std::function<void(std::string_view)> onExec;
};

// How a run of the menu program ended.
struct MenuRun {
    int status = 0;        // runProgramBody's exit status
    std::string started;   // the program it switched to, if any
};

// A fresh menu program in a fresh folder.
struct MenuWorld {
    TempDir dir;
    MenuPlatform platform;
    Console con{platform};

    MenuWorld() { platform.setWorkDir(dir.path().string()); }

    std::filesystem::path handOffPath() const { return dir.path() / kHandOffName; }
    std::optional<std::string> handOffBytes() const { return fileBytes(handOffPath()); }

    void keys(std::string_view text) { platform.scriptText(text); }

    MenuRun run(FileCalls& calls = systemFileCalls()) {
        MenuRun r;
        try {
            r.status = runProgramBody(con, [&](Console& c) { runMenu(c, calls); });
        } catch (const ProgramSwitched& s) {
            r.started = s.program();
        }
        return r;
    }
};

inline std::string blanks(std::size_t n) { return std::string(n, ' '); }

}  // namespace zel::menu_test
