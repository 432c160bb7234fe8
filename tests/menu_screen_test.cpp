// The menu's title screen and its prompt: what stands where, in which
// colours, and how a key that is not a choice is answered.
#include <gtest/gtest.h>

#include "tests/menu_world.h"

namespace zel::menu_test {
namespace {

// The title screen as it stands while the prompt waits for the first time.
const std::vector<std::string> kMenuText = {
    "        ╔══════════════════════╗",
    "        ║      TALLIQUORN      ║",
    "        ║                      ║",
    "        ║      addition &      ║",
    "        ║                      ║",
    "        ║      subtraction     ║",
    "        ╚══════════════════════╝",
    "",
    "",
    "",
    "         1..addition problems",
    "",
    "         2..subtraction problems",
    "",
    "         3..mixed problems",
    "",
    "         4..quit",
    "",
    "",
    "select->:",
    "",
    "",
    "",
    "",
    "",
};
const std::vector<std::string> kMenuColours = {
    "20x8 13x24 20x8", "20x8 13x24 20x8",
    "20x8 13x24 20x8", "20x8 13x7 03x10 13x7 20x8",
    "20x8 13x24 20x8", "20x8 13x7 43x11 13x6 20x8",
    "20x8 13x24 20x8", "20x40",
    "20x40",           "20x40",
    "20x40",           "20x40",
    "20x40",           "20x40",
    "20x40",           "20x40",
    "20x40",           "20x40",
    "20x40",           "10x9 20x31",
    "20x40",           "20x40",
    "20x40",           "20x40",
    "20x40",
};

// The same picture with one row of colours changed.
std::vector<std::string> withColours(std::vector<std::string> colours, int row, std::string runs) {
    colours[static_cast<std::size_t>(row - 1)] = std::move(runs);
    return colours;
}

TEST(MenuScreenTest, TitleBoxSubtitleMenuLinesAndPrompt) {
    MenuWorld w;
    w.run();
    ASSERT_GE(w.platform.waits.size(), 1u);
    const Screen& s = w.platform.waits[0];
    expectScreen(s.cells, kMenuText, kMenuColours);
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
        HeadlessPlatform::key('0'),
        HeadlessPlatform::key('5'),
        HeadlessPlatform::key('9'),
        HeadlessPlatform::key('a'),
        keys::kEnter,
        keys::kEsc,
        keys::f(1),
        keys::kUp,
        keys::kSpace,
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
        EXPECT_EQ(shown.colours(20), "10x9 20 40*x25 20x5");
        EXPECT_FALSE(shown.cursorShown);

        const Screen& again = w.platform.waits[4];
        // The menu lines neither repeated nor moved; the message was erased
        // with blanks in its own colours.
        expectScreen(again.cells, kMenuText, withColours(kMenuColours, 20, "10x9 20 40*x25 20x5"));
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
    for (int row = 1; row <= kRows; ++row) EXPECT_EQ(end.colours(row), "70x40");
    EXPECT_FALSE(end.cursorShown);
}

}  // namespace
}  // namespace zel::menu_test
