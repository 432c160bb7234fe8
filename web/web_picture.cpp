/*
 * Keeps an RGBA copy of the console screen current by comparing a new snapshot of the console
 * memory with the one drawn last. paint() marks the cells to redraw, stores the new snapshot, then
 * has drawCell() render each marked cell from it and widen the returned rectangle. Snapshot, blink
 * phase and pixels carry over between calls, so each result depends on the call before.
 */
#include "web/web_picture.h"

#include <algorithm>
#include <cstring>

namespace zel {
namespace {

bool sameCursor(const ScreenFrame& a, const ScreenFrame& b) {
    return a.cursorShown == b.cursorShown && a.cursorRow == b.cursorRow && a.cursorCol == b.cursorCol &&
           a.cursorStart == b.cursorStart && a.cursorEnd == b.cursorEnd;
}

void grow(PaintedRect& r, int x, int y, int w, int h) {
    // Width 0 means still empty: the first cell replaces the rectangle, which would otherwise
    // stretch from 0,0.
    if (r.w == 0) {
        r = PaintedRect{x, y, w, h};
        return;
    }
    // Far edges come first, while r.x and r.y are still the old origin: x 8, w 8 joined with x 32,
    // w 8 gives x1 40, so w 32.
    const int x1 = std::max(r.x + r.w, x + w);
    const int y1 = std::max(r.y + r.h, y + h);
    r.x = std::min(r.x, x);
    r.y = std::min(r.y, y);
    r.w = x1 - r.x;
    r.h = y1 - r.y;
}

}  // namespace

WebPicture::WebPicture(const CodePageGlyphs& glyphs)
    : glyphs_(glyphs),
      frame_(kPictureWidth, kPictureHeight),
      rgba_(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 4, 255) {}

void WebPicture::drawCell(int row, int col, bool blinkOn, PaintedRect& dirty) {
    Look look;
    look.blinkOn = blinkOn;
    renderPictureCell(last_, glyphs_, row, col, look, frame_);
    const PixelRect at{col * kCellPixels, row * kCellPixels, kCellPixels, kCellPixels};
    for (int y = at.y; y < at.y + at.h; ++y) {
        for (int x = at.x; x < at.x + at.w; ++x) {
            const std::uint32_t rgb = frame_.at(x, y);
            std::uint8_t* px = &rgba_[(static_cast<std::size_t>(y) * kPictureWidth + static_cast<std::size_t>(x)) * 4];
            // The fourth byte keeps the 255 from the constructor.
            px[0] = static_cast<std::uint8_t>(rgb >> 16);
            px[1] = static_cast<std::uint8_t>(rgb >> 8);
            px[2] = static_cast<std::uint8_t>(rgb);
        }
    }
    grow(dirty, at.x, at.y, at.w, at.h);
}

PaintedRect WebPicture::paint(const ConsoleMemory& memory, bool blinkOn, bool everything) {
    const ScreenFrame now = screenFrameOf(memory);
    bool redraw[kRows][kCols] = {};
    if (everything || !drawn_) {
        for (auto& row : redraw) std::fill(std::begin(row), std::end(row), true);
    } else {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) redraw[r][c] = !sameCell(now.cells[r][c], last_.cells[r][c]);
        if (!sameCursor(now, last_)) {
            // The old place must lose the cursor and the new one gain it, even where the
            // characters are the same.
            redraw[last_.cursorRow][last_.cursorCol] = true;
            redraw[now.cursorRow][now.cursorCol] = true;
        }
        if (blinkOn != lastBlinkOn_)
            for (const auto& [r, c] : blinkingCells(now, glyphs_)) redraw[r][c] = true;
    }
    // Must follow the comparisons and precede drawCell(), which renders from last_.
    last_ = now;
    lastBlinkOn_ = blinkOn;
    drawn_ = true;
    blinks_ = !blinkingCells(now, glyphs_).empty();
    PaintedRect dirty;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (redraw[r][c]) drawCell(r, c, blinkOn, dirty);
    return dirty;
}

}  // namespace zel
