// The six help screens against their pictures, and the page
// viewer: turning only on its own key, beeping at any other and throwing
// away what was typed ahead, and giving page 0 back untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/golden_screen.h"
#include "tests/slate_world.h"

namespace zel::slate_test {
namespace {

// The six screens as pictures: pages 1 and 2 the subtraction slate's
// instructions, 3 and 4 the addition slate's, 5 and 6 the program's.
const std::vector<std::string> kPage1Text = {
    " █████████████████████████████████████",   "  SUBTRACTION WORK SLATE INSTRUCTIONS",
    " █████████████████████████████████████",   "",
    "At the start, the cursor is located",      "above the minuend (top number) in the",
    "one's column (right column). If the",      "minuend is greater than the subtrahend",
    "(number to be subtracted) press the",      "space bar or the \"0\" key and the cursor",
    "moves to just below the subtrahend in",    "the one's column.",
    "If the minuend is smaller than the",       "subtrahend, type the \"1\" key. and notice",
    "what happens. A \"1\" appears where the",  "cursor was, and this \"1\" and the number",
    "in the minuend are encased in red. This",  "shows that the number in the minuend has",
    "had ten added to it. At the same time",    "the number in the minuend of the ten's",
    "column has been decreased by one and the", "new number appears in yellow. (This is",
    "called \"borrowing\". See your math book", "",
    "                     F5 to continue :█",
};
const std::vector<std::string> kPage1Colours = {
    "70 20x37 70x2", "70 42x37 70x2", "70 20x37 70x2", "70x40",      "20x35 70x5",
    "20x37 70x3",    "20x35 70x5",    "20x38 70x2",    "20x35 70x5", "20x39 70",
    "20x37 70x3",    "20x17 70x23",   "40x34 70x6",    "40x40",      "40x37 70x3",
    "40x39 70",      "40x39 70",      "40x40",         "40x37 70x3", "40x38 70x2",
    "40x40",         "40x38 70x2",    "40x38 70x2",    "70x40",      "70x21 10x16 e0* 70x2",
};

const std::vector<std::string> kPage2Text = {
    "if you aren't familiar with this.)",
    "If you move down and notice that you",
    "should have borrowed, or you have",
    "borrowed and notice that you should",
    "not have borrowed, then just press the",
    "UP ARROW key and you can correct the",
    "mistake.",
    "The cursor now appears just below the",
    "subtrahend in the one's column. Subtract",
    "the subtrahend from the minuend and type",
    "that number. The cursor moves left to",
    "the ten's column. (If you have made a",
    "mistake in the one's column, use the",
    "RIGHT ARROW key to move right and",
    "correct the error.) Subtract the",
    "subtrahend from the minuend and type",
    "that number, and your answer will",
    "automatically appear in the answer box,",
    "(unless this is a second incorrect",
    "answer, then the correct answer will",
    "appear) and the results will be the same",
    "as if you entered your answer directly",
    "into the answer box.",
    "",
    "                      F5 to continue :█",
};
const std::vector<std::string> kPage2Colours = {
    "40x34 70x6", "20x36 70x4",  "20x33 70x7", "20x35 70x5",         "20x38 70x2", "20x36 70x4", "20x8 70x32",
    "40x37 70x3", "40x40",       "40x40",      "40x37 70x3",         "40x37 70x3", "40x36 70x4", "40x33 70x7",
    "40x32 70x8", "40x36 70x4",  "40x33 70x7", "40x39 70",           "40x34 70x6", "40x36 70x4", "40x40",
    "40x38 70x2", "40x20 70x20", "70x40",      "70x22 10x16 e0* 70",
};

const std::vector<std::string> kPage3Text = {
    "   ██████████████████████████████████",
    "    ADDITION WORK SLATE INSTRUCTIONS",
    "   ██████████████████████████████████",
    "",
    "At the start the cursor is at the answer",
    "area just below the right column. Add",
    "the two numbers in this column. If the",
    "sum is less than ten then type that sum.",
    "If the sum is greater than nine then",
    "type the right side number of that sum.",
    "The cursor jumps to the top of the next",
    "column. If the previous sum was less",
    "than ten then type the number \"0\". If it",
    "was larger than nine then type the left",
    "number of that sum (This is known as",
    "\"carrying\". Check your math book if you",
    "aren't familiar with this procedure.).",
    "The cursor jumps down to the answer",
    "line. Add the numbers in this column,",
    "including the carry number, and continue",
    "the same procedures until you have",
    "completed the answer.",
    "",
    "",
    "                      F5 to continue :█",
};
const std::vector<std::string> kPage3Colours = {
    "70x3 40x34 70x3", "70x3 24x34 70x3", "70x3 40x34 70x3", "70x40",      "20x40",
    "20x37 70x3",      "20x38 70x2",      "20x40",           "20x36 70x4", "20x39 70",
    "20x39 70",        "20x36 70x4",      "20x40",           "20x39 70",   "20x36 70x4",
    "20x39 70",        "20x38 70x2",      "20x35 70x5",      "20x37 70x3", "20x40",
    "20x34 70x6",      "20x21 70x19",     "70x40",           "70x40",      "70x22 10x16 e0* 70",
};

const std::vector<std::string> kPage4Text = {
    "When you have typed an answer that",
    "contains the same number of digits as",
    "the correct answer, that answer will",
    "automatically appear in the answer box,",
    "(unless this is a second incorrect",
    "answer, then the correct answer will",
    "appear) and the results will be the same",
    "as if you entered your answer directly",
    "into the answer box.",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "                      F5 to continue :█",
};
const std::vector<std::string> kPage4Colours = {
    "40x34 70x6", "40x37 70x3", "40x36 70x4", "40x39 70",    "40x34 70x6",
    "40x36 70x4", "40x40",      "40x38 70x2", "40x20 70x20", "70x40",
    "70x40",      "70x40",      "70x40",      "70x40",       "70x40",
    "70x40",      "70x40",      "70x40",      "70x40",       "70x40",
    "70x40",      "70x40",      "70x40",      "70x40",       "70x22 10x16 e0* 70",
};

const std::vector<std::string> kPage5Text = {
    "        ██████████████████████",           "         PROGRAM INSTRUCTIONS",
    "        ██████████████████████",           "",
    "On the bottom row of the grid is a math",  "problem. To the right of the grid is a",
    "green answer box, with a flashing",        "cursor.",
    "At the left of the grid is a slate",       "board, with either the word \"SUB\" or",
    "\"ADD\" as the heading. This identifies",  "the type of math problem that you are",
    "solving, either subtraction or addition.", "You can select the use of this slate",
    "board at any time by pressing the F5",     "key. The board is to be used whenever",
    "you can't solve the problem in your",      "head. We suggest that you use this board",
    "only when you really need it. You can",    "get instructions for using the board",
    "when you have selected its use by",        "pressing the F5 key, and then pressing",
    "the F5 key again for the Help screen.",    "",
    "                      F1 to continue :█",
};
const std::vector<std::string> kPage5Colours = {
    "70x8 40x22 70x10",
    "70x8 24x22 70x10",
    "70x8 40x22 70x10",
    "70x40",
    "e0x39 70",
    "e0x38 70x2",
    "e0x33 70x7",
    "e0x7 70x33",
    "50x34 70x6",
    "50x36 70x4",
    "50x37 70x3",
    "50x37 70x3",
    "50x40",
    "50x36 70x4",
    "50x36 70x4",
    "50x37 70x3",
    "50x35 70x5",
    "50x40",
    "50x37 70x3",
    "50x36 70x4",
    "50x33 70x7",
    "50x38 70x2",
    "50x37 70x3",
    "70x40",
    "70x22 10x16 e0* 70",
};

const std::vector<std::string> kPage6Text = {
    "The SCORE BOX in the upper right corner",
    "will be updated after each problem.",
    "Below the SCORE BOX is a box that holds",
    "the count of the problems answered.",
    "Type the answer into the answer box and",
    "press the ENTER/RETURN key. If the",
    "answer is correct a new problem is given",
    "in the next level of the grid.",
    "If the answer is incorrect it will",
    "appear in yellow and the computer will",
    "beep. You can then enter another answer.",
    "If the second answer is correct a new",
    "problem appears in the next level of the",
    "grid. If the second answer is incorrect",
    "the computer will make a harsh sound and",
    "the correct answer appears in flashing",
    "red. A short time later the grid clears",
    "to the bottom level and you must start",
    "back up.",
    "When you get to the top level and answer",
    "the problem correctly a siren sounds and",
    "the grid clears to the bottom level and",
    "you can continue solving problems.",
    "",
    "                      F1 to continue :█",
};
const std::vector<std::string> kPage6Colours = {
    "e0x39 70",   "e0x35 70x5", "e0x39 70",    "e0x35 70x5", "50x39 70",
    "50x34 70x6", "50x40",      "50x30 70x10", "e0x34 70x6", "e0x38 70x2",
    "e0x40",      "e0x37 70x3", "e0x40",       "e0x39 70",   "e0x40",
    "e0x38 70x2", "e0x39 70",   "e0x38 70x2",  "e0x8 70x32", "50x40",
    "50x40",      "50x39 70",   "50x34 70x6",  "70x40",      "70x22 10x16 e0* 70",
};

struct HelpPicture {
    int page;
    const std::vector<std::string>& text;
    const std::vector<std::string>& colours;
};

TEST(HelpPages, EveryScreenMatchesItsPicture) {
    World world;  // draws the help pages as the game's start-up does
    const HelpPicture pictures[] = {
        {1, kPage1Text, kPage1Colours}, {2, kPage2Text, kPage2Colours}, {3, kPage3Text, kPage3Colours},
        {4, kPage4Text, kPage4Colours}, {5, kPage5Text, kPage5Colours}, {6, kPage6Text, kPage6Colours},
    };
    for (const HelpPicture& picture : pictures) {
        SCOPED_TRACE("page " + std::to_string(picture.page));
        expectScreen(world.platform.memory(), picture.page, picture.text, picture.colours);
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
    const std::vector<Cell> before(&mem.cells[0][0][0], &mem.cells[0][0][0] + std::ptrdiff_t{kRows} * kCols);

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
