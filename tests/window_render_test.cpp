// The window's picture drawn without a window: glyph pixels doubled across
// and scaled, colours, blinking, the cursor's scan lines, the border around
// the picture.
#include <gtest/gtest.h>

#include "window_render.h"

namespace zel {
namespace {

// Glyph 'A': its top row only the leftmost pixel, row 5 only the
// rightmost; glyph '#' every pixel.
CodePageGlyphs testGlyphs() {
    CodePageGlyphs g;
    // The highest bit is the leftmost pixel, so 0x80 lights column 0 and 0x01 column 7.
    g.rows['A'][0] = 0x80;
    g.rows['A'][5] = 0x01;
    g.rows['#'].fill(0xFF);
    return g;
}

// Spaces in light grey on black, so a pixel outside the cells a test fills in is 0x000000.
ScreenPicture blankPicture() {
    ScreenPicture p;
    for (auto& row : p.cells)
        for (auto& c : row) c = Cell{32, makeAttr(7, 0, false)};
    return p;
}

struct Rendered {
    FrameLayout layout;
    Frame frame;
};

// Layout and frame are made from the same size. At the default size the scale is 1 with no border,
// so a cell's top left pixel is simply at column * 16, row * 16.
Rendered render(const ScreenPicture& p, Look look = {}, int width = kPictureWidth, int height = kPictureHeight) {
    Rendered r{frameLayout(width, height), Frame(width, height)};
    renderFrame(p, testGlyphs(), look, r.layout, r.frame);
    return r;
}

TEST(WindowRender, TextPalette) {
    // Bits 0, 1 and 2 add blue, green and red at 0xAA, and bit 3 adds 0x55 to each channel. Colour
    // 6 is the exception: its green is 0x55, which makes it brown instead of dark yellow.
    const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(textRgb(c), expected[c]) << c;
}

TEST(WindowRender, LayoutScalesByWholeFactorsAndCentres) {
    // The scale is the smaller whole quotient of the width by 640 and the height by 400, and half
    // of what remains becomes the margin. For 1920 x 1080 these are 3 and 2, so the picture is
    // 1280 x 800, leaving 320 at the left and 140 at the top.
    const struct {
        int w, h, scale, left, top;
    } cases[] = {
        {640, 400, 1, 0, 0},      {1280, 800, 2, 0, 0},   {1400, 800, 2, 60, 0},
        {1000, 900, 1, 180, 250}, {1920, 1080, 2, 320, 140}, {2000, 1300, 3, 40, 50},
    };
    for (const auto& c : cases) {
        const FrameLayout l = frameLayout(c.w, c.h);
        EXPECT_EQ(l.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(l.left, c.left) << c.w << "x" << c.h;
        EXPECT_EQ(l.top, c.top) << c.w << "x" << c.h;
    }
    // The starting scale stays between 1 and 2: 3840 x 2100 has room for 5 but gets 2, and 500 x
    // 300 cannot hold the picture even once but still gets 1.
    EXPECT_EQ(initialScale(1920, 1050), 2);
    EXPECT_EQ(initialScale(1280, 800), 2);
    EXPECT_EQ(initialScale(1366, 740), 1);
    EXPECT_EQ(initialScale(3840, 2100), 2) << "starts at 2 however large the desktop";
    EXPECT_EQ(initialScale(500, 300), 1);
}

TEST(WindowRender, GlyphPixelsDoubledAcrossInTheCellsColours) {
    ScreenPicture p = blankPicture();
    p.cells[0][0] = Cell{'A', makeAttr(14, 1, false)};
    p.cells[2][3] = Cell{'A', makeAttr(12, 4, false)};
    const Rendered r = render(p);
    const std::uint32_t yellow = 0xFFFF55;
    const std::uint32_t blue = 0x0000AA;
    EXPECT_EQ(r.frame.at(0, 0), yellow);
    EXPECT_EQ(r.frame.at(1, 0), yellow) << "each glyph pixel two wide";
    EXPECT_EQ(r.frame.at(2, 0), blue);
    EXPECT_EQ(r.frame.at(15, 0), blue);
    // Glyph column 7 covers x 14 and 15, so 13 is the last background pixel of this row.
    EXPECT_EQ(r.frame.at(13, 5), blue);
    EXPECT_EQ(r.frame.at(14, 5), yellow);
    EXPECT_EQ(r.frame.at(15, 5), yellow);
    EXPECT_EQ(r.frame.at(0, 1), blue);
    EXPECT_EQ(r.frame.at(16, 0), 0x000000u) << "the next cell";
    // Row 3, column 4: 16 pixels a cell.
    EXPECT_EQ(r.frame.at(48, 32), 0xFF5555u);
    EXPECT_EQ(r.frame.at(50, 32), 0xAA0000u);
}

TEST(WindowRender, ScaledPictureInTheBorderColour) {
    ScreenPicture p = blankPicture();
    p.border = 2;
    p.cells[0][0] = Cell{'A', makeAttr(15, 0, false)};
    // 1400 x 900: scale 2, the picture at (60, 50).
    const Rendered r = render(p, {}, 1400, 900);
    EXPECT_EQ(r.frame.at(0, 0), 0x00AA00u);
    EXPECT_EQ(r.frame.at(59, 50), 0x00AA00u);
    EXPECT_EQ(r.frame.at(60, 49), 0x00AA00u);
    // One glyph pixel is 2 wide and 1 high before scaling, so at scale 2 it fills 4 x 2 pixels
    // starting at (60, 50).
    for (int x = 60; x < 64; ++x)
        for (int y = 50; y < 52; ++y) EXPECT_EQ(r.frame.at(x, y), 0xFFFFFFu) << x << "," << y;
    EXPECT_EQ(r.frame.at(64, 50), 0x000000u);
    EXPECT_EQ(r.frame.at(60, 52), 0x000000u);
    EXPECT_EQ(r.frame.at(60 + 1280, 50), 0x00AA00u) << "right of the picture";
    EXPECT_EQ(r.frame.at(1339, 849), 0x000000u) << "the last pixel of the picture";
    EXPECT_EQ(r.frame.at(1339, 850), 0x00AA00u);
}

TEST(WindowRender, BlinkingTextShowsOnlyInTheOnPhase) {
    ScreenPicture p = blankPicture();
    p.cells[0][0] = Cell{'#', makeAttr(14, 4, true)};
    p.cells[0][1] = Cell{'#', makeAttr(14, 4, false)};
    // The first value of Look is the blink phase, the second the bell's flash.
    const Rendered on = render(p, Look{true, false});
    const Rendered off = render(p, Look{false, false});
    EXPECT_EQ(on.frame.at(5, 5), 0xFFFF55u);
    EXPECT_EQ(off.frame.at(5, 5), 0xAA0000u) << "only the background in the off phase";
    EXPECT_EQ(off.frame.at(21, 5), 0xFFFF55u) << "text without blink does not blink";
}

TEST(WindowRender, CursorCoversItsScanLinesInTheForegroundColour) {
    ScreenPicture p = blankPicture();
    p.cells[3][4] = Cell{'A', makeAttr(10, 1, false)};
    p.cursorShown = true;
    p.cursorRow = 3;
    p.cursorCol = 4;
    const int x0 = 4 * 16;
    const int y0 = 3 * 16;
    const Rendered on = render(p, Look{true, false});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; x += 5) {
            const bool cursorLine = y >= 2 && y <= 10;
            const bool glyph = (y == 0 && x < 2) || (y == 5 && x >= 14);
            EXPECT_EQ(on.frame.at(x0 + x, y0 + y), cursorLine || glyph ? 0x55FF55u : 0x0000AAu) << x << "," << y;
        }
    const Rendered off = render(p, Look{false, false});
    EXPECT_EQ(off.frame.at(x0 + 5, y0 + 6), 0x0000AAu) << "the cursor blinks";
    EXPECT_EQ(off.frame.at(x0, y0), 0x55FF55u) << "the glyph stays";

    p.cursorStart = 14;
    p.cursorEnd = 31;  // clipped to the cell
    const Rendered low = render(p);
    EXPECT_EQ(low.frame.at(x0 + 8, y0 + 13), 0x0000AAu);
    EXPECT_EQ(low.frame.at(x0 + 8, y0 + 15), 0x55FF55u);
    EXPECT_EQ(low.frame.at(x0 + 8, y0 + 16), 0x000000u) << "not into the next row";

    p.cursorStart = 10;
    p.cursorEnd = 2;  // start after end: no cursor, as on a VGA
    const Rendered none = render(p);
    EXPECT_EQ(none.frame.at(x0 + 8, y0 + 6), 0x0000AAu);
}

TEST(WindowRender, BellFlashTurnsEveryColourOver) {
    ScreenPicture p = blankPicture();
    p.border = 1;
    p.cells[0][0] = Cell{'#', makeAttr(14, 0, false)};
    // 700 pixels leave a border of 30 on each side at scale 1, so the '#' begins at x = 30 and the
    // blank cell after it at 46. The flash inverts all the colour bits, the border's too: 0x0000AA
    // becomes 0xFFFF55.
    const Rendered r = render(p, Look{true, true}, 700, 400);
    EXPECT_EQ(r.frame.at(0, 0), 0xFFFF55u);   // blue border
    EXPECT_EQ(r.frame.at(30, 0), 0x0000AAu);  // yellow text
    EXPECT_EQ(r.frame.at(46, 0), 0xFFFFFFu);  // black background
}

TEST(WindowRender, PictureOfTheVisiblePage) {
    ConsoleMemory mem;
    mem.cells[3][0][0] = Cell{'Q', makeAttr(4, 2, true)};
    // Cells and cursor are both kept per page, so the picture must take the two from page 3.
    mem.visiblePage = 3;
    // Cursor positions in console memory count from 1, those in the picture from 0: row 10 becomes
    // 9.
    mem.cursor[3] = PageCursor{10, kLineFullCol};
    mem.cursorShown = true;
    mem.cursorStartLine = 0;
    mem.cursorEndLine = 7;
    // Only the low four bits choose the border colour: 17 becomes 1.
    mem.borderColor = 17;
    const ScreenPicture p = pictureOf(mem);
    EXPECT_EQ(p.cells[0][0].ch, 'Q');
    EXPECT_EQ(p.cells[0][0].attr, makeAttr(4, 2, true));
    EXPECT_TRUE(p.cursorShown);
    EXPECT_EQ(p.cursorRow, 9);
    EXPECT_EQ(p.cursorCol, 39) << "column 40 in the line-full state";
    EXPECT_EQ(p.cursorStart, 0);
    EXPECT_EQ(p.cursorEnd, 7);
    EXPECT_EQ(p.border, 1);
}

TEST(WindowRender, BlinkingCellsAreTheOnesTheBlinkPhaseChanges) {
    ScreenPicture p = blankPicture();
    p.cells[0][0] = Cell{'#', makeAttr(14, 0, true)};
    p.cells[0][1] = Cell{' ', makeAttr(14, 0, true)};  // nothing shows that could blink
    p.cells[0][2] = Cell{'#', makeAttr(3, 3, true)};   // foreground as background
    p.cells[0][3] = Cell{'#', makeAttr(14, 0, false)};
    // Pairs are row, then column. A cell counts only if the two phases would look different, so
    // the blink attribute alone is not enough.
    EXPECT_EQ(blinkingCells(p, testGlyphs()), (std::vector<std::pair<int, int>>{{0, 0}}));
    p.cursorShown = true;
    p.cursorRow = 24;
    p.cursorCol = 39;
    // The cursor makes its cell blink even though the cell is blank and lacks the blink attribute.
    EXPECT_EQ(blinkingCells(p, testGlyphs()), (std::vector<std::pair<int, int>>{{0, 0}, {24, 39}}));
}

}  // namespace
}  // namespace zel
