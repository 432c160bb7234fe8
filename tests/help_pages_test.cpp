// The six help screens, cell by cell against their tables, and the page
// viewer: turning only on its own key, beeping at any other and throwing
// away what was typed ahead, and giving page 0 back untouched.
#include <gtest/gtest.h>

#include <array>
#include <regex>
#include <sstream>

#include "slate_world.h"

namespace zel::slate_test {
namespace {

// The screens as tables: row, column, colour (foreground on background),
// then the text as quoted pieces, where [34] stands for one quotation mark,
// or a count of full blocks (character 219).
struct PageTable {
    int page;
    const char* rows;
};

const PageTable kTables[] = {
    {1, R"rows(| 1 | 2 | 2 on 0 | 37 full blocks (character 219) |
| 2 | 2 | 4 on 2 | " SUBTRACTION WORK SLATE INSTRUCTIONS " |
| 3 | 2 | 2 on 0 | 37 full blocks (character 219) |
| 5 | 1 | 2 on 0 | "At the start, the cursor is located" |
| 6 | 1 | 2 on 0 | "above the minuend (top number) in the" |
| 7 | 1 | 2 on 0 | "one's column (right column). If the" |
| 8 | 1 | 2 on 0 | "minuend is greater than the subtrahend" |
| 9 | 1 | 2 on 0 | "(number to be subtracted) press the" |
| 10 | 1 | 2 on 0 | "space bar or the " [34] "0" [34] " key and the cursor" |
| 11 | 1 | 2 on 0 | "moves to just below the subtrahend in" |
| 12 | 1 | 2 on 0 | "the one's column." |
| 13 | 1 | 4 on 0 | "If the minuend is smaller than the" |
| 14 | 1 | 4 on 0 | "subtrahend, type the " [34] "1" [34] " key. and notice" |
| 15 | 1 | 4 on 0 | "what happens. A " [34] "1" [34] " appears where the" |
| 16 | 1 | 4 on 0 | "cursor was, and this " [34] "1" [34] " and the number" |
| 17 | 1 | 4 on 0 | "in the minuend are encased in red. This" |
| 18 | 1 | 4 on 0 | "shows that the number in the minuend has" |
| 19 | 1 | 4 on 0 | "had ten added to it. At the same time" |
| 20 | 1 | 4 on 0 | "the number in the minuend of the ten's" |
| 21 | 1 | 4 on 0 | "column has been decreased by one and the" |
| 22 | 1 | 4 on 0 | "new number appears in yellow. (This is" |
| 23 | 1 | 4 on 0 | "called " [34] "borrowing" [34] ". See your math book" |
| 25 | 22 | 1 on 0 | "F5 to continue :" |
| 25 | 38 | 30 on 0 | one full block (character 219) |
)rows"},
    {2, R"rows(| 1 | 1 | 4 on 0 | "if you aren't familiar with this.)" |
| 2 | 1 | 2 on 0 | "If you move down and notice that you" |
| 3 | 1 | 2 on 0 | "should have borrowed, or you have" |
| 4 | 1 | 2 on 0 | "borrowed and notice that you should" |
| 5 | 1 | 2 on 0 | "not have borrowed, then just press the" |
| 6 | 1 | 2 on 0 | "UP ARROW key and you can correct the" |
| 7 | 1 | 2 on 0 | "mistake." |
| 8 | 1 | 4 on 0 | "The cursor now appears just below the" |
| 9 | 1 | 4 on 0 | "subtrahend in the one's column. Subtract" |
| 10 | 1 | 4 on 0 | "the subtrahend from the minuend and type" |
| 11 | 1 | 4 on 0 | "that number. The cursor moves left to" |
| 12 | 1 | 4 on 0 | "the ten's column. (If you have made a" |
| 13 | 1 | 4 on 0 | "mistake in the one's column, use the" |
| 14 | 1 | 4 on 0 | "RIGHT ARROW key to move right and" |
| 15 | 1 | 4 on 0 | "correct the error.) Subtract the" |
| 16 | 1 | 4 on 0 | "subtrahend from the minuend and type" |
| 17 | 1 | 4 on 0 | "that number, and your answer will" |
| 18 | 1 | 4 on 0 | "automatically appear in the answer box," |
| 19 | 1 | 4 on 0 | "(unless this is a second incorrect" |
| 20 | 1 | 4 on 0 | "answer, then the correct answer will" |
| 21 | 1 | 4 on 0 | "appear) and the results will be the same" |
| 22 | 1 | 4 on 0 | "as if you entered your answer directly" |
| 23 | 1 | 4 on 0 | "into the answer box." |
| 25 | 23 | 1 on 0 | "F5 to continue :" |
| 25 | 39 | 30 on 0 | one full block (character 219) |
)rows"},
    {3, R"rows(| 1 | 4 | 4 on 0 | 34 full blocks (character 219) |
| 2 | 4 | 2 on 4 | " ADDITION WORK SLATE INSTRUCTIONS " |
| 3 | 4 | 4 on 0 | 34 full blocks (character 219) |
| 5 | 1 | 2 on 0 | "At the start the cursor is at the answer" |
| 6 | 1 | 2 on 0 | "area just below the right column. Add" |
| 7 | 1 | 2 on 0 | "the two numbers in this column. If the" |
| 8 | 1 | 2 on 0 | "sum is less than ten then type that sum." |
| 9 | 1 | 2 on 0 | "If the sum is greater than nine then" |
| 10 | 1 | 2 on 0 | "type the right side number of that sum." |
| 11 | 1 | 2 on 0 | "The cursor jumps to the top of the next" |
| 12 | 1 | 2 on 0 | "column. If the previous sum was less" |
| 13 | 1 | 2 on 0 | "than ten then type the number " [34] "0" [34] ". If it" |
| 14 | 1 | 2 on 0 | "was larger than nine then type the left" |
| 15 | 1 | 2 on 0 | "number of that sum (This is known as" |
| 16 | 1 | 2 on 0 | [34] "carrying" [34] ". Check your math book if you" |
| 17 | 1 | 2 on 0 | "aren't familiar with this procedure.)." |
| 18 | 1 | 2 on 0 | "The cursor jumps down to the answer" |
| 19 | 1 | 2 on 0 | "line. Add the numbers in this column," |
| 20 | 1 | 2 on 0 | "including the carry number, and continue" |
| 21 | 1 | 2 on 0 | "the same procedures until you have" |
| 22 | 1 | 2 on 0 | "completed the answer." |
| 25 | 23 | 1 on 0 | "F5 to continue :" |
| 25 | 39 | 30 on 0 | one full block (character 219) |
)rows"},
    {4, R"rows(| 1 | 1 | 4 on 0 | "When you have typed an answer that" |
| 2 | 1 | 4 on 0 | "contains the same number of digits as" |
| 3 | 1 | 4 on 0 | "the correct answer, that answer will" |
| 4 | 1 | 4 on 0 | "automatically appear in the answer box," |
| 5 | 1 | 4 on 0 | "(unless this is a second incorrect" |
| 6 | 1 | 4 on 0 | "answer, then the correct answer will" |
| 7 | 1 | 4 on 0 | "appear) and the results will be the same" |
| 8 | 1 | 4 on 0 | "as if you entered your answer directly" |
| 9 | 1 | 4 on 0 | "into the answer box." |
| 25 | 23 | 1 on 0 | "F5 to continue :" |
| 25 | 39 | 30 on 0 | one full block (character 219) |
)rows"},
    {5, R"rows(| 1 | 9 | 4 on 0 | 22 full blocks (character 219) |
| 2 | 9 | 2 on 4 | " PROGRAM INSTRUCTIONS " |
| 3 | 9 | 4 on 0 | 22 full blocks (character 219) |
| 5 | 1 | 14 on 0 | "On the bottom row of the grid is a math" |
| 6 | 1 | 14 on 0 | "problem. To the right of the grid is a" |
| 7 | 1 | 14 on 0 | "green answer box, with a flashing" |
| 8 | 1 | 14 on 0 | "cursor." |
| 9 | 1 | 5 on 0 | "At the left of the grid is a slate" |
| 10 | 1 | 5 on 0 | "board, with either the word " [34] "SUB" [34] " or" |
| 11 | 1 | 5 on 0 | [34] "ADD" [34] " as the heading. This identifies" |
| 12 | 1 | 5 on 0 | "the type of math problem that you are" |
| 13 | 1 | 5 on 0 | "solving, either subtraction or addition." |
| 14 | 1 | 5 on 0 | "You can select the use of this slate" |
| 15 | 1 | 5 on 0 | "board at any time by pressing the F5" |
| 16 | 1 | 5 on 0 | "key. The board is to be used whenever" |
| 17 | 1 | 5 on 0 | "you can't solve the problem in your" |
| 18 | 1 | 5 on 0 | "head. We suggest that you use this board" |
| 19 | 1 | 5 on 0 | "only when you really need it. You can" |
| 20 | 1 | 5 on 0 | "get instructions for using the board" |
| 21 | 1 | 5 on 0 | "when you have selected its use by" |
| 22 | 1 | 5 on 0 | "pressing the F5 key, and then pressing" |
| 23 | 1 | 5 on 0 | "the F5 key again for the Help screen." |
| 25 | 23 | 1 on 0 | "F1 to continue :" |
| 25 | 39 | 30 on 0 | one full block (character 219) |
)rows"},
    {6, R"rows(| 1 | 1 | 14 on 0 | "The SCORE BOX in the upper right corner" |
| 2 | 1 | 14 on 0 | "will be updated after each problem." |
| 3 | 1 | 14 on 0 | "Below the SCORE BOX is a box that holds" |
| 4 | 1 | 14 on 0 | "the count of the problems answered." |
| 5 | 1 | 5 on 0 | "Type the answer into the answer box and" |
| 6 | 1 | 5 on 0 | "press the ENTER/RETURN key. If the" |
| 7 | 1 | 5 on 0 | "answer is correct a new problem is given" |
| 8 | 1 | 5 on 0 | "in the next level of the grid." |
| 9 | 1 | 14 on 0 | "If the answer is incorrect it will" |
| 10 | 1 | 14 on 0 | "appear in yellow and the computer will" |
| 11 | 1 | 14 on 0 | "beep. You can then enter another answer." |
| 12 | 1 | 14 on 0 | "If the second answer is correct a new" |
| 13 | 1 | 14 on 0 | "problem appears in the next level of the" |
| 14 | 1 | 14 on 0 | "grid. If the second answer is incorrect" |
| 15 | 1 | 14 on 0 | "the computer will make a harsh sound and" |
| 16 | 1 | 14 on 0 | "the correct answer appears in flashing" |
| 17 | 1 | 14 on 0 | "red. A short time later the grid clears" |
| 18 | 1 | 14 on 0 | "to the bottom level and you must start" |
| 19 | 1 | 14 on 0 | "back up." |
| 20 | 1 | 5 on 0 | "When you get to the top level and answer" |
| 21 | 1 | 5 on 0 | "the problem correctly a siren sounds and" |
| 22 | 1 | 5 on 0 | "the grid clears to the bottom level and" |
| 23 | 1 | 5 on 0 | "you can continue solving problems." |
| 25 | 23 | 1 on 0 | "F1 to continue :" |
| 25 | 39 | 30 on 0 | one full block (character 219) |
)rows"},
};

struct ExpectedCell {
    bool listed = false;
    std::uint8_t ch = 32;
    int fg = 0, bg = 0;
    bool blink = false;
};
using ExpectedPage = std::array<std::array<ExpectedCell, kCols>, kRows>;

// The characters a table's Text column stands for.
std::string tableText(const std::string& text) {
    std::smatch m;
    if (std::regex_match(text, m, std::regex(R"((\d+|one) full blocks? \(character 219\))")))
        return std::string(m[1] == "one" ? 1 : std::stoul(m[1]), '\xDB');
    std::string out;
    const std::regex piece(R"re("([^"]*)"|\[34\]|\s+)re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), piece); it != std::sregex_iterator(); ++it) {
        if ((*it)[0] == "[34]") out += '"';
        else if ((*it)[1].matched) out += (*it)[1].str();
    }
    return out;
}

ExpectedPage expectedPage(const char* rows) {
    ExpectedPage page{};
    std::istringstream in(rows);
    const std::regex rowPattern(R"(\| (\d+) \| (\d+) \| (\d+) on (\d+) \| (.*) \|)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, rowPattern)) {
            ADD_FAILURE() << "unreadable table row: " << line;
            continue;
        }
        const int row = std::stoi(m[1]);
        const int col = std::stoi(m[2]);
        const int fg = std::stoi(m[3]);
        const int bg = std::stoi(m[4]);
        const std::string chars = tableText(m[5]);
        for (std::size_t i = 0; i < chars.size(); ++i) {
            ExpectedCell& c = page[row - 1][col - 1 + static_cast<int>(i)];
            c = ExpectedCell{true, static_cast<std::uint8_t>(chars[i]), fg % 16, bg, fg >= 16};
        }
    }
    return page;
}

TEST(HelpPages, EveryScreenMatchesItsTableCellByCell) {
    World world;  // draws the help pages as the game's start-up does
    const ConsoleMemory& mem = world.platform.memory();
    for (const PageTable& table : kTables) {
        const ExpectedPage expected = expectedPage(table.rows);
        int mismatches = 0;
        for (int r = 1; r <= kRows; ++r) {
            for (int c = 1; c <= kCols; ++c) {
                const ExpectedCell& want = expected[r - 1][c - 1];
                const Cell& got = cellAt(mem, table.page, r, c);
                const bool ok = want.listed ? got.ch == want.ch && attrFg(got.attr) == want.fg &&
                                                  attrBg(got.attr) == want.bg && attrBlink(got.attr) == want.blink
                                            : got.ch == 32 && attrBg(got.attr) == 0;
                if (!ok && ++mismatches <= 5)
                    ADD_FAILURE() << "page " << table.page << " row " << r << " column " << c << ": got code "
                                  << int(got.ch) << " colour " << attrFg(got.attr) << " on " << attrBg(got.attr)
                                  << (attrBlink(got.attr) ? " blinking" : "") << ", want code " << int(want.ch)
                                  << (want.listed ? " colour " + std::to_string(want.fg) + " on " +
                                                        std::to_string(want.bg)
                                                  : std::string(" on black"));
            }
        }
        EXPECT_EQ(mismatches, 0) << "page " << table.page;
    }
}

// A platform that notes which page is on view whenever the display changes.
struct WatchedPlatform : HeadlessPlatform {
    std::vector<int> pagesShown;
    void screenChanged() override {
        HeadlessPlatform::screenChanged();
        pagesShown.push_back(memory().visiblePage.load());
    }
};

TEST(HelpPages, DrawnBehindTheTitleWhichStaysInViewUntouched) {
    WatchedPlatform platform;
    Console con{platform};
    con.setScreenPages(0, 0);
    con.setColor(2, 4, 0);
    con.selectTextScreen();
    con.clearScreen();
    con.setCursor(7, 9);
    con.printText("       TITLE LINE       ", false);
    ConsoleMemory& mem = platform.memory();
    const std::vector<Cell> before(&mem.cells[0][0][0], &mem.cells[0][0][0] + kRows * kCols);

    drawHelpPages(con);

    EXPECT_EQ(std::memcmp(&mem.cells[0][0][0], before.data(), sizeof(Cell) * before.size()), 0);
    EXPECT_EQ(con.cursorRow(), 7);
    EXPECT_EQ(con.cursorCol(), 33);
    EXPECT_EQ(mem.activePage, 0);
    EXPECT_EQ(mem.visiblePage.load(), 0);
    for (int shown : platform.pagesShown) EXPECT_EQ(shown, 0);
    EXPECT_EQ(con.foreground(), 30);
    EXPECT_EQ(con.background(), 0);
    EXPECT_FALSE(mem.cursorShown.load());
}

// --- The viewer ---------------------------------------------------------------

struct Viewer {
    void (*show)(Console&);
    int firstPage;
    KeyPress turnKey;
    Keys wrongKeys;
};

const Viewer kViewers[] = {
    {showProgramHelp, 5, kF1, {kF5, kEsc, kF2, kEnter, key('a'), kSpace, kF3}},
    {showAdditionSlateHelp, 3, kF5, {kF1, kF2, kEsc, kEnter, key('5'), kDown}},
    {showSubtractionSlateHelp, 1, kF5, {kF1, kF2, kEsc, kEnter, key('1'), kUp}},
};

// Runs the viewer with these keys; the page on view when it returned or
// when the keys ran out.
struct ViewerRun {
    bool returned;
    int pageShown;
    int bells;
};

ViewerRun runViewer(World& world, const Viewer& viewer, const Keys& script) {
    for (const KeyPress& k : script) world.platform.scriptKey(k);
    bool returned = true;
    try {
        viewer.show(world.con);
    } catch (const InputEnded&) {
        returned = false;
    }
    return ViewerRun{returned, world.visiblePage(), world.bells()};
}

TEST(HelpViewer, TurnsOnlyOnItsOwnKeyAndBeepsAtEveryOther) {
    for (const Viewer& v : kViewers) {
        SCOPED_TRACE(v.firstPage);
        const int n = static_cast<int>(v.wrongKeys.size());
        {
            World world;
            const ViewerRun run = runViewer(world, v, v.wrongKeys);
            EXPECT_FALSE(run.returned);
            EXPECT_EQ(run.pageShown, v.firstPage);
            EXPECT_EQ(run.bells, n);
        }
        {
            World world;
            Keys script{v.turnKey};
            script.insert(script.end(), v.wrongKeys.begin(), v.wrongKeys.end());
            const ViewerRun run = runViewer(world, v, script);
            EXPECT_FALSE(run.returned);
            EXPECT_EQ(run.pageShown, v.firstPage + 1);
            EXPECT_EQ(run.bells, n);
        }
        {
            World world;
            const ViewerRun run = runViewer(world, v, {v.turnKey, v.turnKey});
            EXPECT_TRUE(run.returned);
            EXPECT_EQ(run.pageShown, 0);
            EXPECT_EQ(run.bells, 0);
        }
    }
}

TEST(HelpViewer, KeysTypedAheadBehindAWrongKeyAreThrownAwayEvenTheTurnKey) {
    World world;
    world.platform.typeAhead(key('x'));
    world.platform.typeAhead(kF5);
    world.platform.typeAhead(kF5);
    const ViewerRun run = runViewer(world, kViewers[1], {});
    EXPECT_FALSE(run.returned);
    EXPECT_EQ(run.pageShown, 3);
    EXPECT_EQ(run.bells, 1);
}

TEST(HelpViewer, GivesPageZeroBackAsItWasWithItsCursor) {
    World world;
    world.problem(47, 38, '+', "45");
    world.con.setCursorVisible(true, 2, 10);
    ConsoleMemory& mem = world.platform.memory();
    std::vector<std::uint8_t> before(sizeof mem.cells);
    std::memcpy(before.data(), &mem.cells, sizeof mem.cells);

    const ViewerRun run = runViewer(world, kViewers[0], {key('q'), kF1, kF1});

    EXPECT_TRUE(run.returned);
    EXPECT_EQ(std::memcmp(before.data(), &mem.cells, sizeof mem.cells), 0);  // no page was written
    EXPECT_EQ(world.cursor(), std::make_pair(World::kRung, 26));
    EXPECT_EQ(mem.activePage, 0);
    EXPECT_EQ(run.pageShown, 0);
    EXPECT_FALSE(world.cursorShown());  // the caller shows its cursor again
}

}  // namespace
}  // namespace zel::slate_test
