// A console memory with a page number or a cursor position out of its
// range, as a damaged or forged shared memory holds it: the program checks
// each where it reads it and stops with the message on standard error,
// drawing nothing, and nothing is written outside the memory (the
// sanitizers' build checks every index).
#include <gtest/gtest.h>

#include <functional>

#include "console/console.h"
#include "console/memory_ranges.h"
#include "console/program_error.h"
#include "console/screen_text.h"
#include "headless/headless_platform.h"
#include "services/program_main.h"

namespace zel {
namespace {

struct Damage {
    const char* what;
    std::function<void(ConsoleMemory&)> apply;
};

const Damage kDamages[] = {
    {"active page 8", [](ConsoleMemory& m) { m.activePage = 8; }},
    {"active page 206", [](ConsoleMemory& m) { m.activePage = 206; }},
    {"cursor row 0", [](ConsoleMemory& m) { m.cursor[0].row = 0; }},
    {"cursor row 26", [](ConsoleMemory& m) { m.cursor[0].row = 26; }},
    {"cursor column 0", [](ConsoleMemory& m) { m.cursor[0].col = 0; }},
    {"cursor column 42", [](ConsoleMemory& m) { m.cursor[0].col = 42; }},
    {"cursor at 255, 255",
     [](ConsoleMemory& m) {
         m.cursor[0] = PageCursor{255, 255};
     }},
};

bool allBlank(const ConsoleMemory& mem) {
    for (int page = 0; page < kPages; ++page)
        for (int row = 1; row <= kRows; ++row)
            if (rowText(mem, page, row) != std::string(kCols, ' ')) return false;
    return true;
}

TEST(DamagedConsole, ANumberOutOfRangeStopsTheProgramWithNothingDrawn) {
    const std::function<void(Console&)> reads[] = {
        [](Console& c) { c.printText("Hello", true); },
        [](Console& c) { c.printText("Hello", false); },
        [](Console& c) { c.printNumber("##", 42.0F, false); },
        [](Console& c) { (void)c.cursorRow(); },
        [](Console& c) { (void)c.cursorCol(); },
    };
    for (const Damage& d : kDamages) {
        for (std::size_t i = 0; i < std::size(reads); ++i) {
            SCOPED_TRACE(std::string(d.what) + ", read " + std::to_string(i));
            HeadlessPlatform platform;
            Console con(platform);
            bool carriedOn = false;
            const int status = runProgramBody(con, [&](Console& c) {
                d.apply(platform.memory());
                reads[i](c);
                carriedOn = true;
            });
            EXPECT_EQ(status, 1);
            EXPECT_FALSE(carriedOn);
            EXPECT_EQ(platform.fatalReport(), "the console's memory is damaged");
            EXPECT_TRUE(allBlank(platform.memory()));
        }
    }
}

TEST(DamagedConsole, APageOutOfRangeIsCheckedWhereverThePageIsUsed) {
    const std::function<void(Console&)> uses[] = {
        [](Console& c) { c.clearScreen(); },
        [](Console& c) { c.setCursor(5, 5); },
        [](Console& c) { (void)c.charAt(1, 1); },
    };
    for (const auto& use : uses) {
        HeadlessPlatform platform;
        Console con(platform);
        platform.memory().activePage = 206;
        EXPECT_THROW(use(con), ConsoleDamaged);
        EXPECT_TRUE(allBlank(platform.memory()));
    }
}

TEST(DamagedConsole, TheRangesOfAConsoleAsAJoiningProgramChecksThem) {
    EXPECT_TRUE(consoleMemoryInRange(ConsoleMemory{}));
    for (const Damage& d : kDamages) {
        ConsoleMemory mem;
        d.apply(mem);
        // The damaged cursor is page 0's, the visible page: the host's check
        // of what it draws finds it too.
        EXPECT_FALSE(consoleMemoryInRange(mem)) << d.what;
    }
    const std::function<void(ConsoleMemory&)> others[] = {
        [](ConsoleMemory& m) { m.visiblePage = 8; },      [](ConsoleMemory& m) { m.cursor[7].row = 0; },
        [](ConsoleMemory& m) { m.cursorStartLine = 32; }, [](ConsoleMemory& m) { m.cursorEndLine = 255; },
        [](ConsoleMemory& m) { m.borderColor = 16; },     [](ConsoleMemory& m) { m.keys.tail = kTypeAhead + 1; },
        [](ConsoleMemory& m) { m.keys.head = 1; },  // more taken than were put in
    };
    for (std::size_t i = 0; i < std::size(others); ++i) {
        ConsoleMemory mem;
        others[i](mem);
        EXPECT_FALSE(consoleMemoryInRange(mem)) << i;
    }
    ConsoleMemory shown;
    shown.visiblePage = 3;
    shown.cursor[3].col = 0;
    EXPECT_FALSE(displayInRange(shown));
    shown.cursor[3].col = kLineFullCol;
    EXPECT_TRUE(displayInRange(shown));
}

}  // namespace
}  // namespace zel
