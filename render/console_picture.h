// The window display's picture, drawn without the window: a frame of the
// console (console/screen_frame.h) as pixels in an RGB buffer. Plain computations,
// used by the window display and its tests.
//
// - The picture is drawn first at its own size, 640 x 400: a cell is
//   16 x 16 pixels, the 8 x 16 glyph with every pixel doubled across.
// - On the screen the picture is 4:3, as a 40-column screen filled a 4:3
//   monitor: each cell 5 wide to 6 tall. It takes the largest 4:3
//   rectangle that fits the frame (the window), centred; the rest of the
//   frame is in the border colour.
// - It is scaled there sharply ("sharp bilinear"): enlarged by a whole
//   factor on each axis to at least the rectangle's size, each pixel a
//   block, then filtered linearly down to the rectangle. A pixel of the
//   picture stays one colour but for at most one blended pixel of the
//   frame at each of its edges.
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

#include "console/console_memory.h"
#include "console/screen_frame.h"
#include "console/text_colours.h"
#include "render/code_page_glyphs.h"

namespace zel {

// The picture at its own size.
inline constexpr int kCellPixels = 16;
inline constexpr int kPictureWidth = kCols * kCellPixels;   // 640
inline constexpr int kPictureHeight = kRows * kCellPixels;  // 400

// Where a pixel of the frame takes its colour from, along one axis: the
// picture's pixel a, blended with its pixel b by weight / 256.
struct AxisSample {
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    std::uint16_t weight = 0;  // 0: a alone
};

// The samples of one axis: `out` frame pixels showing `in` pixels of the
// picture, sharply.
std::vector<AxisSample> axisSamples(int out, int in);

// The span [first, end) of frame pixels along one axis that a cell's
// pixels reach, its blended edges included.
struct AxisSpan {
    int first = 0;
    int end = 0;
};

// Where the picture stands in a frame (a window) of a size.
struct FrameLayout {
    int width = 0;  // the frame
    int height = 0;
    int left = 0;  // the 4:3 picture in it
    int top = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    std::vector<AxisSample> columns;    // one for each frame column of the picture
    std::vector<AxisSample> rows;       // one for each frame row of the picture
    std::vector<AxisSpan> cellColumns;  // kCols spans, frame columns
    std::vector<AxisSpan> cellRows;     // kRows spans, frame rows
};
// The largest 4:3 picture that fits (its width a multiple of 4), centred,
// and how it is sampled.
FrameLayout frameLayout(int width, int height);

struct WindowSize {
    int width = 0;
    int height = 0;
};
// The smallest window: the picture's 640 pixels across, 4:3.
inline constexpr WindowSize kMinimumWindow{640, 480};
// The size of a new window on a desktop whose usable area is that size:
// the largest 4:3 size within 85 % of it each way, preferably one whose
// cells are whole pixels (a multiple of 200 x 150: every cell alike); never
// below the smallest window.
WindowSize initialWindowSize(int desktopWidth, int desktopHeight);

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};
// The frame pixels a cell's look reaches, its blended edges included.
PixelRect cellRect(const FrameLayout& layout, int row, int col);
// The frame pixel that shows the middle of the picture's pixel (x, y) of
// the 640 x 400 (the one most of whose colour is that pixel's).
std::pair<int, int> framePixelOf(const FrameLayout& layout, int x, int y);

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

    Frame() = default;
    Frame(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

struct Look {
    bool blinkOn = true;    // the phase in which blinking text and the cursor show
    bool inverted = false;  // every colour turned over (the bell's flash)
};

// The picture at its own size (a 640 x 400 frame).
void renderPicture(const ScreenFrame& picture, const CodePageGlyphs& glyphs, const Look& look, Frame& frame);
// One cell of the picture at its own size, into a 640 x 400 frame (the
// browser's page scales the picture itself).
void renderPictureCell(const ScreenFrame& picture, const CodePageGlyphs& glyphs, int row, int col, const Look& look,
                       Frame& picture640x400);
// The whole frame: the border colour around the picture.
void renderFrame(const ScreenFrame& picture, const CodePageGlyphs& glyphs, const Look& look, const FrameLayout& layout,
                 Frame& frame);
// One cell (with the cursor, when it stands there): the frame pixels of
// its cellRect.
void renderCell(const ScreenFrame& picture, const CodePageGlyphs& glyphs, int row, int col, const Look& look,
                const FrameLayout& layout, Frame& frame);

// The cells whose look depends on the blink phase: blinking cells with a
// visible glyph, and the cursor's cell when it is shown.
std::vector<std::pair<int, int>> blinkingCells(const ScreenFrame& picture, const CodePageGlyphs& glyphs);

}  // namespace zel
