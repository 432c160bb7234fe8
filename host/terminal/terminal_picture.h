// The bytes that bring the terminal from the picture it shows to a frame of
// the console (console/screen_frame.h), or the request for a larger
// terminal: only the
// cells that changed, each run of them after one cursor motion, the
// attributes and colours only where they change, the glyphs in UTF-8 (or,
// on a terminal that takes ASCII alone, through the entry's line drawing
// set and as the nearest ASCII, ascii_glyphs.h), the cursor placed and
// shown or hidden. Keeps its own record of what the
// terminal shows, the frame it drew last: a cell counts as drawn only as
// it was sent. Plain computation, the display writes the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/console_memory.h"
#include "console/screen_frame.h"
#include "host/terminal/ascii_glyphs.h"
#include "host/terminal/locale_charset.h"
#include "host/terminal/terminal_caps.h"
#include "host/terminal/terminal_layout.h"

namespace zel {

class TerminalPicture {
public:
    // blinksItself: the terminal cannot be trusted to show the blink
    // attribute (it shows a bright background, or steady text): blinking
    // cells are drawn as their text and as blanks by turns, as the phase
    // given to frame says. charset: what the terminal takes (the locale's).
    TerminalPicture(const TerminalCaps& caps, ColourDepth depth, bool blinksItself = false,
                    TerminalCharset charset = TerminalCharset::Utf8);

    // What the terminal shows is unknown (the start, a resize, a return
    // from a stop): the next frame draws everything.
    void forget();
    // The terminal turned out to take this character set (a terminal that
    // decodes UTF-8 under a locale that says it does not): the next frame
    // draws everything in it.
    void useCharset(TerminalCharset charset);
    // The terminal turned out not to show the blink attribute (PuTTY under
    // TERM=xterm): from the next frame, drawn afresh, the picture blinks
    // blinking cells itself.
    void blinkItself();

    // The bytes that show `frame` on a terminal of rows x cols; empty when
    // it shows that already.
    const std::string& frame(const ScreenFrame& frame, TerminalSize size, bool blinkOn = true);
    // The last frame drew a blinking cell that the picture blinks itself:
    // the next phase needs a frame of its own.
    bool blinksNow() const { return blinksNow_; }

private:
    struct Pen {              // the attributes and colours the terminal writes with
        int foreground = -1;  // ANSI colours; -1: the terminal's own
        int background = -1;
        int attributes = 0;  // curses' bits: 4 reverse, 8 blink, 16 dim, 32 bold
        bool operator==(const Pen&) const = default;
    };
    Pen penOf(const CellStyle& style) const;
    Pen penOf(std::uint8_t attr) const {
        const Look& look = looks_[attr];
        return {look.foreground, look.background, look.attributes};
    }
    void use(const Pen& pen);
    bool clearedPage(const ScreenFrame& now, const ScreenPlacement& at);
    bool drawnAs(int row, const Cell (&cells)[kCols]) const;
    void drawRow(int row, const Cell (&cells)[kCols], const ScreenPlacement& at);
    int blankRunFrom(const Cell (&cells)[kCols], const ScreenPlacement& at, Pen& pen) const;
    void moveTo(int row, int col);
    void put(char32_t glyph);
    void putAscii(char32_t glyph);
    void fill(const CellStyle& style, const ScreenPlacement& at);
    void tooSmall();
    void showCursor(bool shown);

    const TerminalCaps& caps_;
    ColourDepth depth_;
    bool blockShowsCursor_;  // "very visible" shows a hidden cursor by itself
    // How each attribute byte is drawn, worked out once: its pen, and
    // whether its glyph shows at all (4 bytes each).
    struct Look {
        std::int8_t foreground;
        std::int8_t background;
        std::uint8_t attributes;
        bool blankGlyph;
    };
    std::array<Look, 256> looks_{};
    Pen borderPen_;  // the margins' colours
    std::string out_;
    bool blinksItself_;
    bool blinksNow_ = false;
    ScreenFrame shown_;        // the frame as this phase shows it, where the picture blinks itself
    ScreenFrame drawn_;        // the cells the terminal shows, as sent
    bool drawnKnown_ = false;  // no: the screen was erased, every cell counts as changed
    bool fresh_ = true;        // everything must be drawn again
    int border_ = -1;
    TerminalSize size_;
    int cursorRow_ = -1;  // where the terminal's cursor stands; -1: unknown
    int cursorCol_ = -1;
    bool erased_ = false;  // this frame erased the screen in the border's colours
    Pen pen_;
    bool penKnown_ = false;
    int cursorState_ = -1;      // 0 hidden, 2 shown (very visible); -1 unknown
    bool ascii_;                // the terminal takes ASCII alone
    LineDrawing lines_;         // the entry's line drawing where ascii_ (and it can be turned on and off)
    bool plainEndsLines_;       // sgr0 turns the line drawing set off too
    int lineSet_ = -1;          // the line drawing set on (1) or off (0); -1 unknown
    bool linesOffDue_ = false;  // the next frame turns the line drawing set off first (it was in use)
};

}  // namespace zel
