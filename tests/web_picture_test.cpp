// The page's picture: after each drawing its RGBA buffer is the whole
// picture as console_picture draws it, and the rectangle it reports covers
// every cell whose look changed (and no more when one cell changed).
#include <gtest/gtest.h>

#include "web/web_picture.h"

namespace zel {
namespace {

CodePageGlyphs testGlyphs() {
    CodePageGlyphs g;
    for (int y = 2; y < 14; ++y) g.rows['A'][static_cast<std::size_t>(y)] = 0x3C;
    return g;
}

// The picture's buffer matches the whole picture drawn in one go.
void expectWholePicture(const WebPicture& picture, const ConsoleMemory& mem, const CodePageGlyphs& glyphs,
                        bool blinkOn) {
    Frame whole;
    Look look;
    look.blinkOn = blinkOn;
    renderPicture(screenFrameOf(mem), glyphs, look, whole);
    int wrong = 0;
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x) {
            const std::uint8_t* px = picture.rgba() + (static_cast<std::size_t>(y) * kPictureWidth + x) * 4;
            const std::uint32_t rgb = (px[0] << 16) | (px[1] << 8) | px[2];
            if (rgb != whole.at(x, y) || px[3] != 255) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "pixels that differ from the whole picture";
}

void expectRect(const PaintedRect& r, int x, int y, int w, int h) {
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    EXPECT_EQ(r.w, w);
    EXPECT_EQ(r.h, h);
}

TEST(WebPicture, DrawsOnlyWhatChanged) {
    const CodePageGlyphs glyphs = testGlyphs();
    ConsoleMemory mem;
    mem.cells[0][0][0] = Cell{'A', makeAttr(14, 1, false)};
    WebPicture picture(glyphs);

    expectRect(picture.paint(mem, true, false), 0, 0, kPictureWidth, kPictureHeight);
    expectWholePicture(picture, mem, glyphs, true);
    EXPECT_FALSE(picture.somethingBlinks());
    EXPECT_EQ(picture.paint(mem, true, false).w, 0) << "nothing changed";
    EXPECT_EQ(picture.paint(mem, false, false).w, 0) << "nothing blinks";

    // One cell: only its rectangle.
    mem.cells[0][3][5] = Cell{'A', makeAttr(2, 0, false)};
    expectRect(picture.paint(mem, true, false), 5 * 16, 3 * 16, 16, 16);
    expectWholePicture(picture, mem, glyphs, true);

    // Two cells far apart: the rectangle around both.
    mem.cells[0][1][2] = Cell{'A', makeAttr(4, 0, false)};
    mem.cells[0][20][30] = Cell{'A', makeAttr(4, 0, false)};
    expectRect(picture.paint(mem, true, false), 2 * 16, 1 * 16, 29 * 16, 20 * 16);
    expectWholePicture(picture, mem, glyphs, true);

    // The border alone: no cell to draw, and the border the page paints
    // around the picture (its background) the new one.
    mem.borderColor = 2;
    EXPECT_EQ(picture.paint(mem, true, false).w, 0);
    EXPECT_EQ(picture.border(), 2);
    expectWholePicture(picture, mem, glyphs, true);

    // Another page made visible: everything that differs.
    mem.visiblePage.store(1);
    picture.paint(mem, true, false);
    expectWholePicture(picture, mem, glyphs, true);
    mem.visiblePage.store(0);
    picture.paint(mem, true, false);
    expectWholePicture(picture, mem, glyphs, true);
}

TEST(WebPicture, BlinkingTextAndTheCursorAtEachFlip) {
    const CodePageGlyphs glyphs = testGlyphs();
    ConsoleMemory mem;
    mem.cells[0][10][20] = Cell{'A', makeAttr(4, 0, true)};
    WebPicture picture(glyphs);
    picture.paint(mem, true, false);
    EXPECT_TRUE(picture.somethingBlinks());

    expectRect(picture.paint(mem, false, false), 20 * 16, 10 * 16, 16, 16);
    expectWholePicture(picture, mem, glyphs, false);
    expectRect(picture.paint(mem, true, false), 20 * 16, 10 * 16, 16, 16);
    expectWholePicture(picture, mem, glyphs, true);

    // The cursor shown, then moved: its old and new cells.
    mem.cells[0][10][20] = Cell{};
    mem.cursorShown.store(true);
    mem.cursor[0] = PageCursor{5, 7};  // row 4, column 6, 0-based
    picture.paint(mem, true, false);
    expectWholePicture(picture, mem, glyphs, true);
    EXPECT_TRUE(picture.somethingBlinks());
    mem.cursor[0] = PageCursor{5, 9};
    expectRect(picture.paint(mem, true, false), 6 * 16, 4 * 16, 3 * 16, 16);
    expectWholePicture(picture, mem, glyphs, true);
    expectRect(picture.paint(mem, false, false), 8 * 16, 4 * 16, 16, 16);
    expectWholePicture(picture, mem, glyphs, false);

    mem.cursorShown.store(false);
    picture.paint(mem, false, false);
    expectWholePicture(picture, mem, glyphs, false);
    EXPECT_FALSE(picture.somethingBlinks());
}

}  // namespace
}  // namespace zel
