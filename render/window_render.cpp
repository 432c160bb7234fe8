/*
 * Turns the console's visible page into pixels in two steps. pictureOf copies cells, cursor and
 * border out of the console memory; renderFrame or renderCell then paints that copy into a Frame,
 * placed by a FrameLayout and with the blink phase and inversion of a Look. Nothing is kept
 * between calls, so the same arguments give the same pixels. blinkingCells names the cells to
 * paint again with renderCell when just the blink phase changes.
 */
#include "window_render.h"

#include <algorithm>
#include <array>

namespace zel {
namespace {

constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

std::uint32_t shown(std::uint32_t rgb, const Look& look) { return look.inverted ? rgb ^ 0xFFFFFF : rgb; }

void fill(Frame& frame, int x, int y, int w, int h, std::uint32_t rgb) {
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(frame.width, x + w);
    const int y1 = std::min(frame.height, y + h);
    for (int yy = y0; yy < y1; ++yy) {
        auto row = frame.pixels.begin() + static_cast<std::ptrdiff_t>(yy) * frame.width;
        std::fill(row + x0, row + x1, rgb);
    }
}

bool glyphBlank(const CodePageGlyphs& glyphs, std::uint8_t code) {
    const auto& rows = glyphs.rows[code];
    return std::all_of(rows.begin(), rows.end(), [](std::uint8_t r) { return r == 0; });
}

}  // namespace

// The mask keeps the index inside the palette for any int, so 17 gives colour 1.
std::uint32_t textRgb(int colour) { return kPalette[static_cast<std::size_t>(colour & 15)]; }

ScreenPicture pictureOf(const ConsoleMemory& mem) {
    ScreenPicture p;
    const int page = mem.visiblePage.load(std::memory_order_relaxed) & (kPages - 1);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) p.cells[r][c] = mem.cells[page][r][c];
    p.cursorShown = mem.cursorShown.load(std::memory_order_relaxed);
    const PageCursor pc = mem.cursor[page];
    // The console counts rows and columns from 1, the picture from 0; clamping first keeps the
    // cursor on a cell of the screen.
    p.cursorRow = std::clamp<int>(pc.row, 1, kRows) - 1;
    p.cursorCol = std::clamp<int>(pc.col, 1, kCols) - 1;  // column 40 in the line-full state
    p.cursorStart = mem.cursorStartLine;
    p.cursorEnd = mem.cursorEndLine;
    p.border = mem.borderColor.load(std::memory_order_relaxed) & 15;
    return p;
}

FrameLayout frameLayout(int width, int height) {
    FrameLayout l;
    l.width = width;
    l.height = height;
    // Both quotients round down and the smaller wins: 1920 x 1080 gives min(3, 2) = 2, a picture
    // of 1280 x 800 with left 320 and top 140.
    l.scale = std::max(1, std::min(width / kPictureWidth, height / kPictureHeight));
    l.left = (width - kPictureWidth * l.scale) / 2;
    l.top = (height - kPictureHeight * l.scale) / 2;
    return l;
}

int initialScale(int desktopWidth, int desktopHeight) {
    const int fits = std::min(desktopWidth / kPictureWidth, desktopHeight / kPictureHeight);
    return std::clamp(fits, 1, 2);
}

PixelRect cellRect(const FrameLayout& l, int row, int col) {
    const int side = kCellPixels * l.scale;
    return PixelRect{l.left + col * side, l.top + row * side, side, side};
}

void renderCell(const ScreenPicture& p, const CodePageGlyphs& glyphs, int row, int col, const Look& look,
                const FrameLayout& l, Frame& frame) {
    const Cell cell = p.cells[row][col];
    const std::uint32_t fg = shown(textRgb(attrFg(cell.attr)), look);
    const std::uint32_t bg = shown(textRgb(attrBg(cell.attr)), look);
    const bool textShows = !attrBlink(cell.attr) || look.blinkOn;
    const bool cursorHere = p.cursorShown && look.blinkOn && p.cursorRow == row && p.cursorCol == col;
    const PixelRect at = cellRect(l, row, col);
    const int s = l.scale;
    for (int y = 0; y < kGlyphHeight; ++y) {
        // y stops at the last glyph line, which clips a larger cursorEnd; with cursorStart above
        // cursorEnd no line matches and no cursor is drawn.
        const bool cursorLine = cursorHere && y >= p.cursorStart && y <= p.cursorEnd;
        const int py = at.y + y * s;
        // A line of one colour is painted with a single fill. The cursor takes precedence, so it
        // shows in fg over text and blank lines alike.
        if (cursorLine || !textShows || glyphs.rows[cell.ch][static_cast<std::size_t>(y)] == 0) {
            fill(frame, at.x, py, at.w, s, cursorLine ? fg : bg);
            continue;
        }
        for (int x = 0; x < kGlyphWidth; ++x)
            fill(frame, at.x + x * 2 * s, py, 2 * s, s, glyphs.pixel(cell.ch, x, y) ? fg : bg);
    }
}

void renderFrame(const ScreenPicture& p, const CodePageGlyphs& glyphs, const Look& look, const FrameLayout& l,
                 Frame& frame) {
    // The border colour goes over the whole buffer first and the cells on top; the other order
    // would wipe out the picture.
    std::fill(frame.pixels.begin(), frame.pixels.end(), shown(textRgb(p.border), look));
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) renderCell(p, glyphs, r, c, look, l, frame);
}

std::vector<std::pair<int, int>> blinkingCells(const ScreenPicture& p, const CodePageGlyphs& glyphs) {
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const Cell cell = p.cells[r][c];
            // Text in its own background colour, or a glyph without a set bit, looks the same in
            // both phases and needs no repaint.
            const bool visibleGlyph = attrFg(cell.attr) != attrBg(cell.attr) && !glyphBlank(glyphs, cell.ch);
            const bool cursorHere = p.cursorShown && p.cursorRow == r && p.cursorCol == c;
            if ((attrBlink(cell.attr) && visibleGlyph) || cursorHere) cells.emplace_back(r, c);
        }
    return cells;
}

}  // namespace zel
