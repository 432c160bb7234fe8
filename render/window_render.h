// The window display's picture, drawn without the window: the visible page
// of the console memory as pixels in an RGB buffer. Plain computations,
// used by the window display and its tests.
//
// - A cell is 16 x 16 pixels: the 8 x 16 glyph with every pixel doubled
//   across, the wide look of a 40-column screen. The screen is 640 x 400.
// - The window shows that picture scaled by a whole factor, centred; the
//   rest of the window is in the border colour.
// - The sixteen text colours are the colour text adapter's palette.
// - Blinking text and the cursor share one blink phase: in the "on" half
//   the text and the cursor show, in the "off" half the blinking cells show
//   only their background and the cursor is not drawn. The cursor covers
//   scan lines startLine to endLine of its cell (clipped to the cell's 16)
//   in the cell's foreground colour.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "console_memory.h"
#include "code_page_glyphs.h"

namespace zel {

inline constexpr int kCellPixels = 16;
inline constexpr int kPictureWidth = kCols * kCellPixels;   // 640
inline constexpr int kPictureHeight = kRows * kCellPixels;  // 400

// The colour 0-15 as 0xRRGGBB.
std::uint32_t textRgb(int colour);

// What the window shows, taken from the console memory in one go.
struct ScreenPicture {
    Cell cells[kRows][kCols];
    bool cursorShown = false;
    int cursorRow = 0;  // 0-based cell of the cursor
    int cursorCol = 0;
    int cursorStart = 2;  // scan lines
    int cursorEnd = 10;
    int border = 0;
};
ScreenPicture pictureOf(const ConsoleMemory& memory);

// Where the picture stands in a frame (a window) of a size.
struct FrameLayout {
    int width = kPictureWidth;
    int height = kPictureHeight;
    int scale = 1;
    int left = 0;
    int top = 0;
};
// The largest whole scale at which the picture fits (at least 1), centred.
FrameLayout frameLayout(int width, int height);
// The scale of a new window: 2 when that fits the desktop, else the
// largest that does, at least 1.
int initialScale(int desktopWidth, int desktopHeight);

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};
PixelRect cellRect(const FrameLayout& layout, int row, int col);

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

    Frame() = default;
    Frame(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

struct Look {
    bool blinkOn = true;    // the phase in which blinking text and the cursor show
    bool inverted = false;  // every colour turned over (the bell's flash)
};

// The whole frame: border colour everywhere, then every cell.
void renderFrame(const ScreenPicture& picture, const CodePageGlyphs& glyphs, const Look& look,
                 const FrameLayout& layout, Frame& frame);
// One cell (with the cursor, when it stands there).
void renderCell(const ScreenPicture& picture, const CodePageGlyphs& glyphs, int row, int col, const Look& look,
                const FrameLayout& layout, Frame& frame);

// The cells whose look depends on the blink phase: blinking cells with a
// visible glyph, and the cursor's cell when it is shown.
std::vector<std::pair<int, int>> blinkingCells(const ScreenPicture& picture, const CodePageGlyphs& glyphs);

}  // namespace zel
