// The text screen: writing, line breaks, the fit rule, scrolling, pages.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/cp437.h"
#include "console/screen_frame.h"
#include "console/screen_text.h"
#include "headless/headless_platform.h"

namespace zel {
namespace {

// Prints through a console on a headless platform and reads the cells back from that platform's
// memory, so no real display is needed. Each test gets its own platform and console, and SetUp
// puts the console on page 0, cleared, in colours 7 on 0. The platform is declared first because
// the console and the memory reference are both made from it. Rows and columns passed to calls
// count from 1, while pages and the raw cell array count from 0.
struct ScreenTest : ::testing::Test {
    HeadlessPlatform platform;
    Console con{platform};
    ConsoleMemory& mem = platform.memory();
    void SetUp() override {
        con.setScreenPages(0, 0);
        con.setColor(7, 0);
        con.selectTextScreen();
        con.clearScreen();
    }
    std::string row(int r, int page = 0) { return rowText(mem, page, r); }
};

TEST_F(ScreenTest, FortyCharactersThenLineBreakMoveDownOnce) {
    con.setCursor(5, 1);
    // The fortieth character already fills row 5, so the line break must not add a second move:
    // the cursor ends on row 6, not 7.
    con.printText(std::string(40, 'x'), true);
    EXPECT_EQ(con.cursorRow(), 6);
    EXPECT_EQ(con.cursorCol(), 1);

    con.setCursor(8, 1);
    con.printText(std::string(40, 'y'), false);
    EXPECT_EQ(con.cursorRow(), 9);  // line full: the next character goes to row 9
    EXPECT_EQ(con.cursorCol(), 1);
    con.printText("z", false);
    EXPECT_EQ(con.charAt(9, 1), 'z');
}

TEST_F(ScreenTest, FitRuleMovesATextThatDoesNotFitToTheNextLine) {
    con.setCursor(3, 1);
    con.printText(std::string(39, 'a'), false);
    // One column is left on row 3, so all 34 characters go to row 4 and column 40 stays blank.
    con.printText(std::string(34, 'b'), false);
    EXPECT_EQ(con.charAt(3, 40), ' ');
    EXPECT_EQ(con.charAt(4, 1), 'b');

    con.setCursor(10, 30);
    // Columns 30 to 40 hold 11 characters, one too few for these 12.
    con.printText("twelve chars", false);
    EXPECT_EQ(con.charAt(11, 1), 't');

    con.setCursor(14, 5);
    // Longer than any row, so it still starts on a fresh one and then wraps: 40 characters on row
    // 15, 39 on row 16.
    con.printText(std::string(79, 'c'), false);
    EXPECT_EQ(con.charAt(14, 5), ' ');
    EXPECT_EQ(row(15), std::string(40, 'c'));
    EXPECT_EQ(row(16), std::string(39, 'c') + " ");
}

TEST_F(ScreenTest, LineBreakOnRow24ScrollsRowsOneTo24Only) {
    con.setCursor(1, 1);
    con.printText("top", false);
    con.setCursor(2, 1);
    con.printText("second", false);
    con.setCursor(25, 1);
    con.printText("bottom row", false);
    con.setColor(7, 1);
    con.setCursor(24, 1);
    // The break moves "last" up to row 23 and "second" to row 1; "top" is lost.
    con.printText("last", true);
    EXPECT_EQ(row(1).substr(0, 6), "second");
    EXPECT_EQ(row(23).substr(0, 4), "last");
    EXPECT_EQ(row(24), std::string(40, ' '));
    EXPECT_EQ(attrBg(cellAt(mem, 0, 24, 1).attr), 1);  // new row in the current colours
    EXPECT_EQ(row(25).substr(0, 10), "bottom row");
    EXPECT_EQ(con.cursorRow(), 24);

    con.setCursor(25, 1);
    con.printText(std::string(40, 'r'), false);  // row 25, no line break: no scroll
    EXPECT_EQ(row(23).substr(0, 4), "last");
}

TEST_F(ScreenTest, ClearScreenCoversAllRowsInTheCurrentColours) {
    con.setColor(15, 4);
    con.clearScreen();
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 40; ++c) ASSERT_EQ(attrBg(cellAt(mem, 0, r, c).attr), 4);
    EXPECT_EQ(con.cursorRow(), 1);
    EXPECT_EQ(con.cursorCol(), 1);
}

TEST_F(ScreenTest, PagesHaveTheirOwnCursorsAndOnlyTheVisibleOneIsShown) {
    con.setCursor(7, 12);
    con.setScreenPages(1, 0);
    // Taken after the page switch, so that a change counted for the switch itself doesn't matter.
    const auto changes = platform.screenChanges();
    con.clearScreen();
    con.setCursor(3, 3);
    con.printText("hidden", false);
    EXPECT_EQ(platform.screenChanges(), changes);
    EXPECT_EQ(row(7, 0), std::string(40, ' '));
    con.setScreenPages(0, 0);
    // Page 0 kept its cursor while page 1's was moved to row 3 and beyond.
    EXPECT_EQ(con.cursorRow(), 7);
    EXPECT_EQ(con.cursorCol(), 12);
    EXPECT_EQ(row(3, 1).substr(2, 6), "hidden");
}

TEST_F(ScreenTest, ABorderColourAloneIsAChangeOfThePicture) {
    // Drawn in every face: the screen changed, and the frame they copy has it.
    const auto changes = platform.screenChanges();
    const auto generation = mem.screenGeneration.load();
    con.setColor(std::nullopt, std::nullopt, 4);
    EXPECT_EQ(platform.screenChanges(), changes + 1);
    EXPECT_NE(mem.screenGeneration.load(), generation);
    EXPECT_EQ(screenFrameOf(mem).border, 4);
    // The same border again, or only the text colours: nothing to draw.
    con.setColor(14, 1, 4);
    EXPECT_EQ(platform.screenChanges(), changes + 1);
}

TEST_F(ScreenTest, ColoursBlinkAndBackgroundWrap) {
    // 20 is 16 + 4: foreground 4 with blink set.
    con.setColor(20);
    con.setCursor(1, 1);
    con.printText("a", false);
    const auto a = cellAt(mem, 0, 1, 1).attr;
    EXPECT_EQ(attrFg(a), 4);
    EXPECT_TRUE(attrBlink(a));
    EXPECT_EQ(attrBg(a), 0);
    // 11 is 8 + 3, so the background wraps to 3.
    con.setColor(7, 11);
    con.printText("b", false);
    EXPECT_EQ(attrBg(cellAt(mem, 0, 1, 2).attr), 3);
}

TEST_F(ScreenTest, CharAtOfAnUnwrittenCellIsBlank) {
    EXPECT_EQ(con.charAt(12, 20), 32);
    // The same cell as row 1, column 1 below; code 0 must read as a space, 32.
    mem.cells[0][0][0].ch = 0;
    EXPECT_EQ(con.charAt(1, 1), 32);
}

TEST_F(ScreenTest, LineDrawingGlyphsRoundTrip) {
    const std::string codes = cp437("╔══╦═╦══╗║╚╝╣╠╬╩─█");
    EXPECT_EQ(static_cast<unsigned char>(codes[0]), 201);
    // Each glyph becomes a single byte, so index 3 is the fourth glyph, ╦.
    EXPECT_EQ(static_cast<unsigned char>(codes[3]), 203);
    EXPECT_EQ(static_cast<unsigned char>(codes.back()), 219);
    EXPECT_EQ(cp437ToUtf8(codes), "╔══╦═╦══╗║╚╝╣╠╬╩─█");
}

}  // namespace
}  // namespace zel
