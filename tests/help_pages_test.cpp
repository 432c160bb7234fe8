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

// The six screens as pictures, each in a file of tests/help_pages/: pages
// 1 and 2 the subtraction slate's instructions, 3 and 4 the addition
// slate's, 5 and 6 the program's.
TEST(HelpPages, EveryScreenMatchesItsPicture) {
    World world;  // draws the help pages as the game's start-up does
    for (int page = 1; page <= 6; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        expectScreenAsInFile(pageOf(world.platform.memory(), page),
                             ZEL_SOURCE_DIR "/tests/help_pages/page" + std::to_string(page) + ".txt");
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
