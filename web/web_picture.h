// The page's picture: the console's visible page drawn by console_picture
// (the window's own glyphs, palette, blinking and cursor) into a 640 x 400
// RGBA buffer that the page copies to its canvas. Only the cells whose look
// changed since the last drawing are drawn again, and the page copies only
// the rectangle around them.
#pragma once

#include <cstdint>
#include <vector>

#include "console/console_memory.h"
#include "render/code_page_glyphs.h"
#include "render/console_picture.h"

namespace zel {

struct PaintedRect {
    int x = 0;
    int y = 0;
    int w = 0;  // 0: nothing changed
    int h = 0;
};

class WebPicture {
public:
    explicit WebPicture(const CodePageGlyphs& glyphs);

    // Draws what changed since the last call (everything when asked, or on
    // the first call) in the blink phase given.
    PaintedRect paint(const ConsoleMemory& memory, bool blinkOn, bool everything);

    // kPictureWidth x kPictureHeight pixels, 4 bytes each (R, G, B, 255).
    const std::uint8_t* rgba() const { return rgba_.data(); }
    // In the last picture drawn, something's look depends on the blink phase.
    bool somethingBlinks() const { return blinks_; }
    int border() const { return last_.border; }

private:
    void drawCell(int row, int col, bool blinkOn, PaintedRect& dirty);

    const CodePageGlyphs& glyphs_;
    Frame frame_;
    std::vector<std::uint8_t> rgba_;
    ScreenFrame last_;
    bool lastBlinkOn_ = true;
    bool drawn_ = false;
    bool blinks_ = false;
};

}  // namespace zel
