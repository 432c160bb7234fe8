// The window's picture drawn without a window: glyph pixels doubled across,
// colours, blinking, the cursor's scan lines; the 4:3 picture scaled
// sharply into the window, the border around it, one cell drawn again as
// the whole frame would draw it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "render/console_picture.h"

namespace zel {
namespace {

// Glyph 'A': its top row only the leftmost pixel, row 5 only the
// rightmost; glyph '#' every pixel.
CodePageGlyphs testGlyphs() {
    CodePageGlyphs g;
    g.rows['A'][0] = 0x80;
    g.rows['A'][5] = 0x01;
    g.rows['#'].fill(0xFF);
    return g;
}

ScreenFrame blankPicture() {
    ScreenFrame p;
    for (auto& row : p.cells)
        for (auto& c : row) c = Cell{32, makeAttr(7, 0, false)};
    return p;
}

struct Rendered {
    Frame frame;
};

// The picture at its own size, 640 x 400.
Rendered render(const ScreenFrame& p, Look look = {}) {
    Rendered r;
    renderPicture(p, testGlyphs(), look, r.frame);
    return r;
}

struct Framed {
    FrameLayout layout;
    Frame frame;
};

Framed renderFramed(const ScreenFrame& p, int width, int height, Look look = {}) {
    Framed r{frameLayout(width, height), Frame(width, height)};
    renderFrame(p, testGlyphs(), look, r.layout, r.frame);
    return r;
}

bool isTextColour(std::uint32_t rgb) {
    for (int c = 0; c < 16; ++c)
        if (textRgb(c) == rgb) return true;
    return false;
}

// A picture with something in every cell: glyphs, colours, blinking.
ScreenFrame busyPicture() {
    ScreenFrame p = blankPicture();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            p.cells[r][c] = Cell{static_cast<std::uint8_t>((r + c) % 3 == 0 ? '#' : 'A'),
                                 makeAttr((r * 7 + c) % 16, (r + 2 * c) % 8, (r * c) % 5 == 0)};
    p.border = 3;
    p.cursorShown = true;
    p.cursorRow = 7;
    p.cursorCol = 19;
    return p;
}

TEST(WindowRender, TextPalette) {
    const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(textRgb(c), expected[c]) << c;
}

TEST(WindowRender, LayoutIsTheLargestCentredFourByThree) {
    const struct {
        int w, h, pw, ph, left, top;
    } cases[] = {
        {640, 480, 640, 480, 0, 0},      {800, 600, 800, 600, 0, 0},   {1366, 768, 1024, 768, 171, 0},
        {1000, 1000, 1000, 750, 0, 125}, {1001, 751, 1000, 750, 0, 0}, {1920, 1080, 1440, 1080, 240, 0},
        {1500, 950, 1264, 948, 118, 1},  {701, 451, 600, 450, 50, 0},
    };
    for (const auto& c : cases) {
        const FrameLayout l = frameLayout(c.w, c.h);
        EXPECT_EQ(l.pictureWidth, c.pw) << c.w << "x" << c.h;
        EXPECT_EQ(l.pictureHeight, c.ph) << c.w << "x" << c.h;
        EXPECT_EQ(l.left, c.left) << c.w << "x" << c.h;
        EXPECT_EQ(l.top, c.top) << c.w << "x" << c.h;
        EXPECT_EQ(l.pictureWidth * 3, l.pictureHeight * 4);
    }
}

// Everything the layout gives lies in its frame and in the picture: the
// 4:3 rectangle, the samples' picture pixels, every cell's span; and it is
// the largest 4:3 rectangle that fits.
testing::AssertionResult layoutInside(const FrameLayout& l, int width, int height) {
    const auto fail = [&]() { return testing::AssertionFailure() << width << "x" << height << ": "; };
    if (l.width != width || l.height != height) return fail() << "frame " << l.width << "x" << l.height;
    if (l.pictureWidth * 3 != l.pictureHeight * 4 || l.pictureWidth < 0) return fail() << "not 4:3";
    if (l.left < 0 || l.top < 0 || l.left + l.pictureWidth > width || l.top + l.pictureHeight > height)
        return fail() << "picture " << l.pictureWidth << "x" << l.pictureHeight << " at " << l.left << "," << l.top;
    if (l.pictureWidth + 4 <= width && l.pictureHeight + 3 <= height) return fail() << "not the largest";
    if (l.columns.size() != static_cast<std::size_t>(l.pictureWidth) ||
        l.rows.size() != static_cast<std::size_t>(l.pictureHeight))
        return fail() << "samples";
    for (const AxisSample& s : l.columns)
        if (s.a >= kPictureWidth || s.b >= kPictureWidth) return fail() << "column sample " << s.a << "," << s.b;
    for (const AxisSample& s : l.rows)
        if (s.a >= kPictureHeight || s.b >= kPictureHeight) return fail() << "row sample " << s.a << "," << s.b;
    if (l.cellColumns.size() != kCols || l.cellRows.size() != kRows) return fail() << "cell spans";
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            const PixelRect c = cellRect(l, row, col);
            if (c.w < 0 || c.h < 0 || c.x < l.left || c.y < l.top || c.x + c.w > l.left + l.pictureWidth ||
                c.y + c.h > l.top + l.pictureHeight)
                return fail() << "cell " << row << "," << col << " at " << c.x << "," << c.y << " " << c.w << "x"
                              << c.h;
        }
    return testing::AssertionSuccess();
}

// A few cells drawn (the corners, the middle, the cursor's), after the
// whole frame where `whole`: nothing outside the picture's rectangle but
// the border, or, without the whole frame, what was there before.
void expectDrawnInside(int width, int height, bool whole = true) {
    const ScreenFrame p = busyPicture();
    const FrameLayout l = frameLayout(width, height);
    constexpr std::uint32_t kUntouched = 0x123456;  // no text colour
    Frame frame(width, height);
    std::fill(frame.pixels.begin(), frame.pixels.end(), kUntouched);
    if (whole) renderFrame(p, testGlyphs(), Look{}, l, frame);
    for (const auto& [row, col] :
         {std::pair{0, 0}, std::pair{0, 39}, std::pair{12, 20}, std::pair{7, 19}, std::pair{24, 0}, std::pair{24, 39}})
        renderCell(p, testGlyphs(), row, col, Look{false, false}, l, frame);
    const std::uint32_t outside = whole ? textRgb(p.border) : kUntouched;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inPicture =
                x >= l.left && x < l.left + l.pictureWidth && y >= l.top && y < l.top + l.pictureHeight;
            if (!inPicture && frame.at(x, y) != outside) {
                ADD_FAILURE() << width << "x" << height << ": pixel " << x << "," << y << " outside the picture";
                return;
            }
        }
}

// Any size a window manager (or none) may give the window, down to nothing:
// a frame too small for the 4:3 unit (4 x 3) shows only the border colour.
TEST(WindowRender, EverySmallFrameDrawsInsideItself) {
    for (int w = 0; w <= 50; ++w)
        for (int h = 0; h <= 50; ++h) {
            const FrameLayout l = frameLayout(w, h);
            ASSERT_TRUE(layoutInside(l, w, h));
            EXPECT_EQ(l.pictureWidth == 0, w < 4 || h < 3) << w << "x" << h;
            // The whole frame around the smallest unit and at some sizes
            // beyond (the picture at its own size is drawn for each).
            expectDrawnInside(w, h, w < 5 || h < 4 || (w % 10 == 0 && h % 10 == 0));
        }
    const FrameLayout negative = frameLayout(-5, -1);
    EXPECT_EQ(negative.pictureWidth, 0);
    EXPECT_EQ(negative.width, 0);
}

// Seeded random sizes up to 8000 pixels a side; the thin ones (a window
// squeezed to a line, 1200 x 2) drawn whole.
TEST(WindowRender, RandomFramesLayOutInsideThemselves) {
    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> side(0, 8000);
    std::uniform_int_distribution<int> thin(0, 40);
    for (int i = 0; i < 3000; ++i) {
        const int w = side(random);
        const int h = side(random);
        ASSERT_TRUE(layoutInside(frameLayout(w, h), w, h));
    }
    for (int i = 0; i < 60; ++i) {
        const int w = side(random);
        const int h = thin(random);
        expectDrawnInside(w, h);
        expectDrawnInside(h, w);
    }
    expectDrawnInside(1200, 2);
}

TEST(WindowRender, NewWindowIsTheLargestFourByThreeWithin85PercentOfTheDesktop) {
    const struct {
        int desktopW, desktopH, w, h;
    } cases[] = {
        {1366, 768, 800, 600},                              // room 1161 x 652: 800 x 600, cells of 20 x 24
        {1366, 741, 800, 600},    {1920, 1080, 1200, 900},  // room 1632 x 918
        {1920, 1050, 1000, 750},                            // room 1632 x 892
        {2560, 1440, 1600, 1200},                           // room 2176 x 1224
        {3840, 2160, 2400, 1800}, {1024, 768, 800, 600},    // room 870 x 652
        {800, 600, 680, 510},                               // room 680 x 510: no whole-pixel size fits
        {640, 480, 640, 480},                               // never below the smallest window
    };
    for (const auto& c : cases) {
        const WindowSize s = initialWindowSize(c.desktopW, c.desktopH);
        EXPECT_EQ(s.width, c.w) << c.desktopW << "x" << c.desktopH;
        EXPECT_EQ(s.height, c.h) << c.desktopW << "x" << c.desktopH;
    }
}

// Sharp: along each axis a frame pixel shows one pixel of the picture, or
// blends two neighbours where they meet, and no more than one frame pixel
// blends at each meeting; every pixel of the picture shows (most of) one
// frame pixel.
TEST(WindowRender, FractionalScalesStaySharp) {
    for (int out : {400, 480, 533, 600, 640, 720, 750, 800, 900, 1000, 1080, 1200, 1280, 1600, 1999, 2400}) {
        for (int in : {kPictureWidth, kPictureHeight}) {
            if (out < in) continue;
            const std::vector<AxisSample> samples = axisSamples(out, in);
            std::vector<int> blendsAt(static_cast<std::size_t>(in), 0);
            std::vector<int> shownBy(static_cast<std::size_t>(in), 0);
            for (const AxisSample& s : samples) {
                if (s.weight == 0) {
                    ++shownBy[s.a];
                    continue;
                }
                EXPECT_EQ(s.b, s.a + 1) << out << " of " << in << ": only neighbours blend";
                ++blendsAt[s.b];
                ++shownBy[s.weight <= 128 ? s.a : s.b];
            }
            for (int i = 0; i < in; ++i) {
                EXPECT_LE(blendsAt[static_cast<std::size_t>(i)], 1) << out << " of " << in << " at " << i;
                EXPECT_GE(shownBy[static_cast<std::size_t>(i)], 1) << out << " of " << in << ": pixel " << i << " lost";
            }
            if (out % in == 0) {
                for (const AxisSample& s : samples) EXPECT_EQ(s.weight, 0) << out << " of " << in << ": a whole factor";
            }
        }
    }
}

TEST(WindowRender, PictureScaledIntoTheBorderColour) {
    ScreenFrame p = blankPicture();
    p.border = 2;
    p.cells[0][0] = Cell{'#', makeAttr(15, 0, false)};
    // 1500 x 950: the picture 1264 x 948 at (118, 1).
    const Framed r = renderFramed(p, 1500, 950);
    EXPECT_EQ(r.frame.at(0, 0), 0x00AA00u);
    EXPECT_EQ(r.frame.at(117, 500), 0x00AA00u);
    EXPECT_EQ(r.frame.at(118, 0), 0x00AA00u);
    EXPECT_EQ(r.frame.at(118, 1), 0xFFFFFFu) << "the first cell's first pixel";
    EXPECT_EQ(r.frame.at(118 + 1264, 500), 0x00AA00u) << "right of the picture";
    EXPECT_EQ(r.frame.at(118 + 1263, 948), 0x000000u) << "the last pixel of the picture";
    EXPECT_EQ(r.frame.at(118, 949), 0x00AA00u) << "below the picture";
    // The first cell: 1264 / 40 = 31.6 frame pixels across, 948 / 25 =
    // 37.92 down; white but for a blended edge.
    for (int x = 118; x < 118 + 31; ++x) EXPECT_EQ(r.frame.at(x, 20), 0xFFFFFFu) << x;
    for (int y = 1; y < 1 + 37; ++y) EXPECT_EQ(r.frame.at(130, y), 0xFFFFFFu) << y;
    const std::uint32_t edge = r.frame.at(118 + 31, 20);
    EXPECT_TRUE(edge == 0xFFFFFFu || edge == 0 ||
                ((edge >> 16) == ((edge >> 8) & 0xFF) && (edge >> 16) == (edge & 0xFF)))
        << std::hex << edge << ": a grey between white and black";
    EXPECT_EQ(r.frame.at(118 + 33, 20), 0x000000u) << "the next cell";

    int blended = 0;
    for (std::uint32_t px : r.frame.pixels) blended += isTextColour(px) ? 0 : 1;
    EXPECT_LE(blended, 31 + 38 + 1) << "only the one cell's edges blend";
}

TEST(WindowRender, OneCellDrawnAgainAsTheWholeFrameDrawsIt) {
    ScreenFrame p = busyPicture();
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1366, 768}, std::pair{1501, 949}, std::pair{640, 480}}) {
        Framed r = renderFramed(p, w, h, Look{true, false});
        // The blink phase turns; only the blinking cells are drawn again.
        for (const auto& [row, col] : blinkingCells(p, testGlyphs()))
            renderCell(p, testGlyphs(), row, col, Look{false, false}, r.layout, r.frame);
        const Framed whole = renderFramed(p, w, h, Look{false, false});
        EXPECT_TRUE(r.frame.pixels == whole.frame.pixels) << w << "x" << h;
        // A cell's rectangle: the cell's share of the picture and its
        // blended edges, no more.
        const PixelRect c = cellRect(r.layout, 7, 19);
        EXPECT_NEAR(c.w, r.layout.pictureWidth / 40.0, 2.0);
        EXPECT_NEAR(c.h, r.layout.pictureHeight / 25.0, 2.0);
        EXPECT_NEAR(c.x, r.layout.left + 19 * r.layout.pictureWidth / 40.0, 1.0);
    }
}

TEST(WindowRender, GlyphPixelsDoubledAcrossInTheCellsColours) {
    ScreenFrame p = blankPicture();
    p.cells[0][0] = Cell{'A', makeAttr(14, 1, false)};
    p.cells[2][3] = Cell{'A', makeAttr(12, 4, false)};
    const Rendered r = render(p);
    const std::uint32_t yellow = 0xFFFF55;
    const std::uint32_t blue = 0x0000AA;
    EXPECT_EQ(r.frame.at(0, 0), yellow);
    EXPECT_EQ(r.frame.at(1, 0), yellow) << "each glyph pixel two wide";
    EXPECT_EQ(r.frame.at(2, 0), blue);
    EXPECT_EQ(r.frame.at(15, 0), blue);
    EXPECT_EQ(r.frame.at(13, 5), blue);
    EXPECT_EQ(r.frame.at(14, 5), yellow);
    EXPECT_EQ(r.frame.at(15, 5), yellow);
    EXPECT_EQ(r.frame.at(0, 1), blue);
    EXPECT_EQ(r.frame.at(16, 0), 0x000000u) << "the next cell";
    // Row 3, column 4: 16 pixels a cell.
    EXPECT_EQ(r.frame.at(48, 32), 0xFF5555u);
    EXPECT_EQ(r.frame.at(50, 32), 0xAA0000u);
}

TEST(WindowRender, BlinkingTextShowsOnlyInTheOnPhase) {
    ScreenFrame p = blankPicture();
    p.cells[0][0] = Cell{'#', makeAttr(14, 4, true)};
    p.cells[0][1] = Cell{'#', makeAttr(14, 4, false)};
    const Rendered on = render(p, Look{true, false});
    const Rendered off = render(p, Look{false, false});
    EXPECT_EQ(on.frame.at(5, 5), 0xFFFF55u);
    EXPECT_EQ(off.frame.at(5, 5), 0xAA0000u) << "only the background in the off phase";
    EXPECT_EQ(off.frame.at(21, 5), 0xFFFF55u) << "text without blink does not blink";
}

TEST(WindowRender, CursorCoversItsScanLinesInTheForegroundColour) {
    ScreenFrame p = blankPicture();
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
    ScreenFrame p = blankPicture();
    p.border = 1;
    p.cells[0][0] = Cell{'#', makeAttr(14, 0, false)};
    const Framed r = renderFramed(p, 840, 480, Look{true, true});
    EXPECT_EQ(r.frame.at(0, 0), 0xFFFF55u);    // blue border
    EXPECT_EQ(r.frame.at(105, 5), 0x0000AAu);  // yellow text
    EXPECT_EQ(r.frame.at(125, 5), 0xFFFFFFu);  // black background
}

TEST(WindowRender, PictureOfTheVisiblePage) {
    ConsoleMemory mem;
    mem.cells[3][0][0] = Cell{'Q', makeAttr(4, 2, true)};
    mem.visiblePage = 3;
    mem.cursor[3] = PageCursor{10, kLineFullCol};
    mem.cursorShown = true;
    mem.cursorStartLine = 0;
    mem.cursorEndLine = 7;
    mem.borderColor = 17;
    const ScreenFrame p = screenFrameOf(mem);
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
    ScreenFrame p = blankPicture();
    p.cells[0][0] = Cell{'#', makeAttr(14, 0, true)};
    p.cells[0][1] = Cell{' ', makeAttr(14, 0, true)};  // nothing shows that could blink
    p.cells[0][2] = Cell{'#', makeAttr(3, 3, true)};   // foreground as background
    p.cells[0][3] = Cell{'#', makeAttr(14, 0, false)};
    EXPECT_EQ(blinkingCells(p, testGlyphs()), (std::vector<std::pair<int, int>>{{0, 0}}));
    p.cursorShown = true;
    p.cursorRow = 24;
    p.cursorCol = 39;
    EXPECT_EQ(blinkingCells(p, testGlyphs()), (std::vector<std::pair<int, int>>{{0, 0}, {24, 39}}));
}

}  // namespace
}  // namespace zel
