// The menu's title screen and its prompt: what stands where, in which
// colours, and how a key that is not a choice is answered.
#include <gtest/gtest.h>

#include "menu_world.h"

namespace zel::menu_test {
namespace {

const std::string kBoxTop = "        ╔══════════════════════╗        ";
std::string boxRow(const std::string& inside) { return blanks(8) + "║" + inside + "║" + blanks(8); }
const std::string kBoxSide = boxRow(blanks(22));
const std::string kBoxBottom = "        ╚══════════════════════╝        ";

// The title screen, row by row, as it stands while the prompt waits.
void expectTitleScreen(const Screen& s) {
    const std::string box = colourRuns({{8, "20"}, {24, "13"}, {8, "20"}});
    EXPECT_EQ(s.text(1), kBoxTop);
    EXPECT_EQ(s.text(2), boxRow(blanks(2) + "    TALLIQUORN    " + blanks(2)));
    EXPECT_EQ(s.text(3), kBoxSide);
    EXPECT_EQ(s.text(4), boxRow(blanks(6) + "addition &" + blanks(6)));
    EXPECT_EQ(s.text(5), kBoxSide);
    EXPECT_EQ(s.text(6), boxRow(blanks(6) + "subtraction" + blanks(5)));
    EXPECT_EQ(s.text(7), kBoxBottom);
    for (int r : {1, 2, 3, 5, 7}) EXPECT_EQ(s.colours(r), box) << "row " << r;
    EXPECT_EQ(s.colours(4), colourRuns({{8, "20"}, {7, "13"}, {10, "03"}, {7, "13"}, {8, "20"}}));
    EXPECT_EQ(s.colours(6), colourRuns({{8, "20"}, {7, "13"}, {11, "43"}, {6, "13"}, {8, "20"}}));

    const std::string items[] = {"1..addition problems", "2..subtraction problems", "3..mixed problems",
                                 "4..quit"};
    for (int r = 8; r <= 25; ++r) {
        std::string want = blanks(kCols);
        if (r >= 11 && r <= 17 && r % 2 == 1) {
            const std::string& item = items[(r - 11) / 2];
            want = blanks(9) + item + blanks(kCols - 9 - item.size());
        }
        if (r == 20) want = "select->:" + blanks(31);
        EXPECT_EQ(s.text(r), want) << "row " << r;
        if (r != 20) {
            EXPECT_EQ(s.colours(r), colourRuns({{40, "20"}})) << "row " << r;
        }
    }
}

TEST(MenuScreenTest, TitleBoxSubtitleMenuLinesAndPrompt) {
    MenuWorld w;
    w.run();
    ASSERT_GE(w.platform.waits.size(), 1u);
    const Screen& s = w.platform.waits[0];
    expectTitleScreen(s);
    EXPECT_EQ(s.colours(20), colourRuns({{9, "10"}, {31, "20"}}));
    EXPECT_EQ(s.cursorRow, 20);
    EXPECT_EQ(s.cursorCol, 10);
    EXPECT_TRUE(s.cursorShown);
    EXPECT_EQ(w.platform.memory().cursorStartLine, 2);
    EXPECT_EQ(w.platform.memory().cursorEndLine, 10);
}

// Every key but 1 to 4: one beep, the message blinking red beside the
// prompt while it waits, then the prompt again with the message erased and
// the rest of the screen as it was.
TEST(MenuScreenTest, AnyOtherKeyBeepsShowsTheMessageAndAsksAgain) {
    const KeyPress refused[] = {
        HeadlessPlatform::key('0'), HeadlessPlatform::key('5'), HeadlessPlatform::key('9'),
        HeadlessPlatform::key('a'), keys::kEnter, keys::kEsc, keys::f(1), keys::kUp, keys::kSpace,
    };
    for (const KeyPress k : refused) {
        SCOPED_TRACE(testing::Message() << "key " << int(k.ch) << "/" << int(k.scan));
        MenuWorld w;
        // Each key comes after the message has gone.
        w.platform.scriptKey(k);
        w.platform.scriptKey(k, 3000);
        w.platform.scriptKey(HeadlessPlatform::key('4'), 3000);
        const MenuRun r = w.run();
        EXPECT_EQ(r.started, "");
        EXPECT_EQ(w.platform.bellCount(), 2);
        ASSERT_EQ(w.platform.waits.size(), 5u);  // prompt, message, prompt, message, prompt

        const Screen& shown = w.platform.waits[1];
        EXPECT_EQ(shown.text(20), "select->: SELECT 1, 2 , 3 OR 4 ONLY     ");
        EXPECT_EQ(shown.colours(20), colourRuns({{9, "10"}, {1, "20"}, {25, "40*"}, {5, "20"}}));
        EXPECT_FALSE(shown.cursorShown);

        const Screen& again = w.platform.waits[4];
        expectTitleScreen(again);  // the menu lines neither repeated nor moved
        EXPECT_EQ(again.colours(20), colourRuns({{9, "10"}, {1, "20"}, {25, "40*"}, {5, "20"}}));
        EXPECT_EQ(again.cursorRow, 20);
        EXPECT_EQ(again.cursorCol, 10);
        EXPECT_TRUE(again.cursorShown);
    }
}

TEST(MenuScreenTest, TheMessageStaysThirtySixTicks) {
    MenuWorld w;
    w.keys("x");
    w.platform.scriptKey(HeadlessPlatform::key('4'), 3000);
    w.run();
    ASSERT_GE(w.platform.waits.size(), 3u);
    const Screen& message = w.platform.waits[1];
    const Screen& prompt = w.platform.waits[2];
    EXPECT_EQ(ticksAt(prompt.ns) - ticksAt(message.ns), 36);
    EXPECT_EQ(prompt.ns, tickStartNs(ticksAt(message.ns) + 36));
    EXPECT_EQ(prompt.text(20, 11, 35), blanks(25));
}

// A key pressed while the message stands ends the two seconds at once and
// is thrown away with everything typed ahead; the prompt waits anew.
TEST(MenuScreenTest, AKeyCutsTheMessageShortAndIsDiscarded) {
    {
        MenuWorld w;
        w.keys("x");
        w.platform.scriptKey(HeadlessPlatform::key('1'), 500);
        w.keys("4");
        const MenuRun r = w.run();
        EXPECT_EQ(r.started, "");  // the 1 was not taken as a choice
        ASSERT_GE(w.platform.waits.size(), 3u);
        EXPECT_EQ(w.platform.waits[2].ns - w.platform.waits[1].ns, 500'000'000);
        EXPECT_EQ(w.platform.waits[2].text(20, 11, 35), blanks(25));
        EXPECT_EQ(w.handOffBytes(), "");
    }
    {
        MenuWorld w;
        w.keys("x4");
        w.platform.onWait = [&](int i) {
            if (i != 1) return;
            for (char c : std::string("123")) w.platform.typeAhead(HeadlessPlatform::key(c));
        };
        const MenuRun r = w.run();
        EXPECT_EQ(r.started, "");
        EXPECT_EQ(w.platform.waits.size(), 3u);
        EXPECT_EQ(w.handOffBytes(), "");
    }
}

// 4: the digit beside the prompt, then the screen cleared white on black,
// and the hand-off file, emptied at start-up, stays empty.
TEST(MenuScreenTest, QuitShowsTheDigitClearsTheScreenAndLeavesTheFileEmpty) {
    MenuWorld w;
    {
        std::ofstream old(w.handOffPath(), std::ios::binary);
        old << "2\r\n";
    }
    w.platform.recordChanges = true;
    w.keys("4");
    const MenuRun r = w.run();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.started, "");
    EXPECT_EQ(w.handOffBytes(), "");

    bool digitShown = false;
    for (const Screen& s : w.platform.changes)
        if (s.text(20, 1, 10) == "select->:4" && s.cells[19][9].attr == makeAttr(1, 0, false) && !s.cursorShown)
            digitShown = true;
    EXPECT_TRUE(digitShown);

    const Screen end = Screen::of(w.platform.memory(), 0);
    EXPECT_TRUE(end.blank());
    for (int row = 1; row <= kRows; ++row) EXPECT_EQ(end.colours(row), colourRuns({{40, "70"}}));
    EXPECT_FALSE(end.cursorShown);
}

}  // namespace
}  // namespace zel::menu_test
