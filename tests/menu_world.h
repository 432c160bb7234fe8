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

#include "console/console.h"
#include "console/cp437.h"
#include "console/program_error.h"
#include "console/screen_text.h"
#include "headless/headless_platform.h"
#include "menu/menu.h"
#include "services/file_calls.h"
#include "services/handoff.h"
#include "services/program_main.h"
#include "tests/golden_screen.h"
#include "tests/temp_dir.h"

namespace zel::menu_test {

// Page 0 as it stood at one moment.
struct Screen {
    std::int64_t ns = 0;
    Page cells{};
    int cursorRow = 1, cursorCol = 1;
    bool cursorShown = false;

    static Screen of(const ConsoleMemory& mem, std::int64_t ns) {
        Screen s;
        s.ns = ns;
        s.cells = pageOf(mem, 0);
        s.cursorRow = mem.cursor[0].row;
        s.cursorCol = mem.cursor[0].col;
        s.cursorShown = mem.cursorShown.load();
        return s;
    }
    std::string text(int row) const { return rowGlyphs(cells, row); }
    // The text of columns from..to of a row.
    std::string text(int row, int from, int to) const { return rowGlyphs(cells, row, from, to - from + 1); }
    // The colours of a row as runs (golden_screen.h).
    std::string colours(int row) const { return colourRuns(cells, row); }
    bool blank() const {
        for (int r = 1; r <= kRows; ++r)
            if (text(r) != std::string(kCols, ' ')) return false;
        return true;
    }
};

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
    int status = 0;       // runProgramBody's exit status
    std::string started;  // the program it switched to, if any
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
