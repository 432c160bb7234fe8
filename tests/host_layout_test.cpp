// Where the screen stands in a terminal, how cells are drawn one or two
// columns wide, and how the text colours become terminal colours.
#include <gtest/gtest.h>

#include <set>

#include "console/console_memory.h"
#include "host/terminal/terminal_layout.h"

namespace zel {
namespace {

TEST(HostLayout, PlacementForTerminalSizes) {
    struct Case {
        int rows, cols;
        bool fits;
        int width, top, left;
    } cases[] = {
        {25, 40, true, 1, 0, 0},    // exactly the screen
        {25, 79, true, 1, 0, 19},   // too narrow for double width: single, centred
        {25, 80, true, 2, 0, 0},    // double width fills it
        {30, 101, true, 2, 2, 10},  // centred, odd margins round down
        {24, 80, false, 1, 0, 0},   // a terminal's default 24 rows
        {25, 39, false, 1, 0, 0},  {0, 0, false, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.cols);
        const ScreenPlacement p = placeScreen(c.rows, c.cols);
        EXPECT_EQ(p.fits, c.fits);
        if (!c.fits) continue;
        EXPECT_EQ(p.cellWidth, c.width);
        EXPECT_EQ(p.top, c.top);
        EXPECT_EQ(p.left, c.left);
    }
}

TEST(HostLayout, RightHalfOfADoubleCellContinuesLinesAndBlocksOnly) {
    struct Case {
        std::uint8_t code;
        char32_t first, second;
    } cases[] = {
        {205, U'═', U'═'}, {201, U'╔', U'═'}, {200, U'╚', U'═'}, {203, U'╦', U'═'}, {202, U'╩', U'═'},
        {204, U'╠', U'═'}, {206, U'╬', U'═'}, {196, U'─', U'─'}, {218, U'┌', U'─'}, {219, U'█', U'█'},
        {176, U'░', U'░'}, {221, U'█', U' '}, {222, U' ', U'█'}, {187, U'╗', U' '}, {188, U'╝', U' '},
        {185, U'╣', U' '}, {186, U'║', U' '}, {'A', U'A', U' '}, {' ', U' ', U' '}, {0, U' ', U' '},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        const CellGlyphs g = cellGlyphs(c.code, true);
        EXPECT_EQ(g.first, c.first);
        EXPECT_EQ(g.second, c.second);
    }
    // One column wide a cell is just its glyph.
    EXPECT_EQ(cellGlyphs(205, false).first, U'═');
    EXPECT_EQ(cellGlyphs(221, false).first, U'▌');
}

TEST(HostLayout, TextColoursMapToAnsiColours) {
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(ansiColour(c), expected[c]) << c;
}

TEST(HostLayout, ColourDepthFollowsTheTerminalsColoursNotItsPairs) {
    EXPECT_EQ(colourDepthFor(true, 256), ColourDepth::Sixteen);
    EXPECT_EQ(colourDepthFor(true, 16), ColourDepth::Sixteen);
    EXPECT_EQ(colourDepthFor(true, 8), ColourDepth::Eight);  // TERM=screen, the Linux console
    EXPECT_EQ(colourDepthFor(true, 4), ColourDepth::None);
    EXPECT_EQ(colourDepthFor(false, 0), ColourDepth::None);
}

TEST(HostLayout, CellStylesCarryTheirAnsiColoursBrightnessAndBlink) {
    // Yellow (14) on blue (1), blinking.
    const std::uint8_t attr = makeAttr(14, 1, true);
    const CellStyle sixteen = cellStyle(attr, ColourDepth::Sixteen);
    EXPECT_EQ(std::pair(sixteen.foreground, sixteen.background), (std::pair{11, 4}));
    EXPECT_FALSE(sixteen.bold);
    EXPECT_TRUE(sixteen.blink);
    const CellStyle eight = cellStyle(attr, ColourDepth::Eight);
    EXPECT_EQ(std::pair(eight.foreground, eight.background), (std::pair{3, 4}));
    EXPECT_TRUE(eight.bold);
    EXPECT_TRUE(eight.blink);
    // Every text colour on every background its own pair of ANSI colours
    // in sixteen colours; the border on its own colour.
    std::set<std::pair<int, int>> seen;
    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 8; ++bg) {
            const CellStyle s = cellStyle(makeAttr(fg, bg, false), ColourDepth::Sixteen);
            EXPECT_EQ(std::pair(s.foreground, s.background), std::pair(ansiColour(fg), ansiColour(bg)));
            EXPECT_TRUE(seen.insert({s.foreground, s.background}).second);
        }
    for (int border = 0; border < 16; ++border)
        EXPECT_EQ(borderStyle(border, ColourDepth::Sixteen).background, ansiColour(border));
    EXPECT_EQ(borderStyle(12, ColourDepth::Eight).background, ansiColour(4));
    EXPECT_EQ(borderStyle(12, ColourDepth::None).background, -1);
    // Black on black in eight colours: grey text shows dim white, black
    // text nothing.
    const CellStyle grey = cellStyle(makeAttr(8, 0, false), ColourDepth::Eight);
    EXPECT_EQ(std::pair(grey.foreground, grey.background), (std::pair{7, 0}));
    EXPECT_TRUE(grey.dim);
    EXPECT_FALSE(grey.blankGlyph);
    EXPECT_TRUE(cellStyle(makeAttr(0, 0, false), ColourDepth::Eight).blankGlyph);
    // Without colours: bright as bold, dark text on a background reversed.
    EXPECT_TRUE(cellStyle(makeAttr(15, 0, false), ColourDepth::None).bold);
    EXPECT_TRUE(cellStyle(makeAttr(0, 7, false), ColourDepth::None).reverse);
}

TEST(HostLayout, TooSmallMessageFitsTheTerminal) {
    for (auto [rows, cols] : {std::pair{24, 80}, std::pair{10, 20}, std::pair{3, 9}, std::pair{1, 1}}) {
        SCOPED_TRACE(testing::Message() << rows << " x " << cols);
        const auto lines = tooSmallMessage(rows, cols);
        ASSERT_FALSE(lines.empty());
        EXPECT_LE(lines.size(), static_cast<std::size_t>(rows));
        for (const auto& line : lines) EXPECT_LE(line.size(), static_cast<std::size_t>(cols));
    }
    std::string all;
    for (const auto& line : tooSmallMessage(24, 80)) all += line + " ";
    EXPECT_NE(all.find("80 columns and 24 rows"), std::string::npos) << all;
    EXPECT_NE(all.find("at least 40 columns and 25 rows"), std::string::npos) << all;
    EXPECT_TRUE(tooSmallMessage(0, 0).empty());
}

TEST(HostLayout, ATerminalTooSmallIsAskedToGrowToTheScreensSize) {
    struct Case {
        TerminalSize now, askFor;
    } cases[] = {
        {{24, 80}, {25, 80}},                      // the usual default: one row more
        {{10, 30}, {25, 40}},                      // both too small
        {{30, 39}, {30, 40}},                      // one column short
        {{25, 40}, {25, 40}},                      // large enough: nothing to ask
        {{60, 200}, {60, 200}}, {{0, 0}, {0, 0}},  // the size is not known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.now.rows << " x " << c.now.cols);
        EXPECT_EQ(sizeToAskFor(c.now), c.askFor);
    }
    EXPECT_EQ(windowSizeRequest(25, 80), "\x1b[8;25;80t");
}

TEST(HostLayout, AVeryVisibleCursorShowsTheCursorOnlyWhereItSetsMode25) {
    struct Case {
        const char* control;
        bool shows;
    };
    const Case cases[] = {
        {"\x1b[?12;25h", true},           // xterm
        {"\x1b[?25h\x1b[?8c", true},      // the Linux console
        {"\x1b[?25;12h", true},           // 25 first
        {"\x1b[34l", false},              // tmux, screen: the look only
        {"\x1b[?25l", false},             // hides it
        {"\x1b[?125h\x1b[?250h", false},  // other modes that contain 25
        {"\x1b[?12h\x1b[?25", false},     // cut off
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control + (c.control[0] == '\0' ? 0 : 1));
        EXPECT_EQ(showsCursor(c.control), c.shows);
    }
}

}  // namespace
}  // namespace zel
