#include "host/terminal/terminal_picture.h"

#include <algorithm>
#include <cstring>

#include "console/cp437.h"

namespace zel {
namespace {

// The attribute bits, as terminfo's ncv counts them.
constexpr int kReverse = 4;
constexpr int kBlink = 8;
constexpr int kDim = 16;
constexpr int kBold = 32;

}  // namespace

TerminalPicture::TerminalPicture(const TerminalCaps& caps, ColourDepth depth, bool blinksItself,
                                 TerminalCharset charset)
    : caps_(caps),
      depth_(depth),
      blockShowsCursor_(showsCursor(caps.cursorVisible)),
      blinksItself_(blinksItself),
      ascii_(false),
      plainEndsLines_(!caps.charsetOff.empty() && caps.plain.find(caps.charsetOff) != std::string::npos) {
    useCharset(charset);
    for (std::size_t attr = 0; attr < looks_.size(); ++attr) {
        const CellStyle style = cellStyle(static_cast<std::uint8_t>(attr), depth_);
        const Pen pen = penOf(style);
        looks_[attr] = {static_cast<std::int8_t>(pen.foreground), static_cast<std::int8_t>(pen.background),
                        static_cast<std::uint8_t>(pen.attributes), style.blankGlyph};
    }
    out_.reserve(4096);
}

void TerminalPicture::useCharset(TerminalCharset charset) {
    // Leaving the line drawing set, it is turned off once: a UTF-8 frame
    // never turns it off itself.
    linesOffDue_ = linesOffDue_ || !lines_.empty();
    ascii_ = charset == TerminalCharset::Ascii;
    lines_ = LineDrawing();
    // The line drawing set only where the entry can turn it on and off.
    if (ascii_ && !caps_.charsetOn.empty() && !caps_.charsetOff.empty()) lines_ = LineDrawing(caps_.lineChars);
    if (ascii_) linesOffDue_ = false;
    forget();
}

void TerminalPicture::blinkItself() {
    blinksItself_ = true;
    forget();
}

void TerminalPicture::forget() {
    fresh_ = true;
    penKnown_ = false;
    cursorRow_ = cursorCol_ = -1;
    cursorState_ = -1;
    lineSet_ = -1;
}

TerminalPicture::Pen TerminalPicture::penOf(const CellStyle& style) const {
    Pen pen;
    pen.foreground = style.foreground;
    pen.background = style.background;
    pen.attributes =
        (style.bold ? kBold : 0) | (style.dim ? kDim : 0) | (style.reverse ? kReverse : 0) | (style.blink ? kBlink : 0);
    // Attributes the terminal cannot show together with colours are left
    // out, the colours kept.
    if (style.foreground >= 0) pen.attributes &= ~caps_.noColourVideo;
    return pen;
}

void TerminalPicture::use(const Pen& pen) {
    if (penKnown_ && pen == pen_) return;
    const bool ownColours = pen.foreground < 0;
    const bool reset = !penKnown_ || pen.attributes != pen_.attributes || ownColours;
    if (reset) {
        out_ += caps_.plain;
        if (ascii_) lineSet_ = plainEndsLines_ ? 0 : -1;
        if (pen.attributes & kBold) out_ += caps_.bold;
        if (pen.attributes & kDim) out_ += caps_.dim;
        if (pen.attributes & kReverse) out_ += caps_.reverse;
        if (pen.attributes & kBlink) out_ += caps_.blink;
        if (ownColours && depth_ != ColourDepth::None) out_ += caps_.ownColours;
    }
    if (!ownColours) {
        // After a reset both colours; else only the one that changed.
        const bool both = reset || pen_.foreground < 0;
        if (both || pen.foreground != pen_.foreground)
            out_ += caps_.foreground[static_cast<std::size_t>(pen.foreground) & 15];
        if (both || pen.background != pen_.background)
            out_ += caps_.background[static_cast<std::size_t>(pen.background) & 15];
    }
    pen_ = pen;
    penKnown_ = true;
}

void TerminalPicture::moveTo(int row, int col) {
    if (row == cursorRow_ && col == cursorCol_) return;
    caps_.appendCursorTo(out_, row, col);
    cursorRow_ = row;
    cursorCol_ = col;
}

void TerminalPicture::put(char32_t glyph) {
    // On a terminal that wraps at once after its last column the bottom
    // right cell would scroll the picture: it stays as it is.
    const bool corner = cursorRow_ == size_.rows - 1 && cursorCol_ == size_.cols - 1;
    if (!(corner && caps_.lastColumnWraps)) {
        if (ascii_)
            putAscii(glyph);
        else
            appendUtf8(out_, glyph);
    }
    ++cursorCol_;
    // Past the last column the cursor waits to wrap (or has wrapped):
    // the next cell is placed by a motion.
    if (cursorCol_ >= size_.cols) cursorRow_ = cursorCol_ = -1;
}

void TerminalPicture::putAscii(char32_t glyph) {
    // A line, a block or a shade in the line drawing set where the entry
    // has it; everything else in the ordinary set, the set turned on and
    // off only where it changes.
    const AsciiGlyph g = asciiGlyph(glyph);
    if (lines_.empty()) {
        out_ += g.ascii;
        return;
    }
    const char line = g.line != 0 ? lines_[g.line] : '\0';
    const int set = line != 0 ? 1 : 0;
    if (set != lineSet_) {
        out_ += set != 0 ? caps_.charsetOn : caps_.charsetOff;
        lineSet_ = set;
    }
    out_ += line != 0 ? line : g.ascii;
}

int TerminalPicture::blankRunFrom(const Cell (&cells)[kCols], const ScreenPlacement& at, Pen& pen) const {
    // Only where erasing fills in the background colour, and reaches no
    // margin of another colour.
    if (!caps_.colourErase || caps_.clearLine.empty()) return kCols;
    int from = kCols;
    for (int c = kCols - 1; c >= 0; --c) {
        const std::uint8_t ch = cells[c].ch;
        if (!looks_[cells[c].attr].blankGlyph && ch != 0 && ch != ' ') break;
        Pen p = penOf(cells[c].attr);
        p.attributes &= ~(kBold | kDim | kBlink);  // nothing of them shows on a blank
        if (p.attributes != 0 || (from < kCols && !(p == pen))) break;
        pen = p;
        from = c;
    }
    const bool rightMargin = at.left + kCols * at.cellWidth < size_.cols;
    if (from < kCols && rightMargin && !(pen == borderPen_)) return kCols;
    return from;
}

bool TerminalPicture::drawnAs(int row, const Cell (&cells)[kCols]) const {
    return drawnKnown_ && sameRow(drawn_.cells[row], cells);
}

bool TerminalPicture::clearedPage(const ScreenFrame& now, const ScreenPlacement& at) {
    if (caps_.clearAll.empty()) return false;
    const auto& cells = now.cells;
    Pen pen;
    bool changed = false;
    for (int r = 0; r < kRows; ++r) {
        Pen rowPen;
        if (blankRunFrom(cells[r], at, rowPen) != 0 || (r > 0 && !(rowPen == pen))) return false;
        pen = rowPen;
        changed = changed || !drawnAs(r, cells[r]);
    }
    const bool margins = at.top > 0 || at.left > 0 || kRows < size_.rows || kCols * at.cellWidth < size_.cols;
    if (!changed || (margins && !(pen == borderPen_))) return false;
    std::memcpy(drawn_.cells, cells, sizeof cells);
    if (erased_ && pen == borderPen_) return true;  // erased in it just now
    // The whole page blank in one colour, as after the program cleared the
    // screen: the terminal's screen erased in it.
    use(pen);
    out_ += caps_.clearAll;
    cursorRow_ = cursorCol_ = 0;
    return true;
}

void TerminalPicture::drawRow(int r, const Cell (&cells)[kCols], const ScreenPlacement& at) {
    const bool twoColumns = at.cellWidth == 2;
    Pen blankPen;
    const int blankFrom = blankRunFrom(cells, at, blankPen);
    bool blankChanged = false;
    for (int c = 0; c < kCols; ++c) {
        const Cell cell = cells[c];
        Cell& drawn = drawn_.cells[r][c];
        const bool changed = !drawnKnown_ || !sameCell(drawn, cell);
        drawn = cell;
        if (!changed) continue;
        if (c >= blankFrom) {
            blankChanged = true;
            continue;
        }
        CellGlyphs g = cellGlyphs(cell.ch, twoColumns);
        if (looks_[cell.attr].blankGlyph) g = CellGlyphs{};
        moveTo(at.top + r, at.left + c * at.cellWidth);
        use(penOf(cell.attr));
        put(g.first);
        if (twoColumns) put(g.second);
    }
    if (!blankChanged) return;
    // The blank end of the row, the margin after it as well, in one erase.
    moveTo(at.top + r, at.left + blankFrom * at.cellWidth);
    use(blankPen);
    out_ += caps_.clearLine;
}

void TerminalPicture::fill(const CellStyle& style, const ScreenPlacement& at) {
    borderPen_ = penOf(style);
    borderPen_.attributes = 0;
    use(penOf(style));
    if (caps_.colourErase && !caps_.clearAll.empty()) {
        out_ += caps_.clearAll;  // erased in the background colour
        cursorRow_ = cursorCol_ = 0;
        erased_ = true;
        return;
    }
    // The area around the picture in spaces, as far as the picture's own
    // size beyond it each way: a terminal of any size costs no more than
    // that (a pty may say it is 65,535 x 65,535); farther out it is erased
    // in the terminal's own colours. The picture's own cells are all drawn
    // next.
    const int width = kCols * at.cellWidth;
    const int firstRow = std::max(0, at.top - kRows);
    const int endRow = std::min(size_.rows, at.top + 2 * kRows);
    const int firstCol = std::max(0, at.left - width);
    const int endCol = std::min(size_.cols, at.left + 2 * width);
    const bool wholeTerminal = firstRow == 0 && firstCol == 0 && endRow == size_.rows && endCol == size_.cols;
    if (!wholeTerminal && !caps_.clearAll.empty()) {
        out_ += caps_.clearAll;
        cursorRow_ = cursorCol_ = 0;
    }
    for (int row = firstRow; row < endRow; ++row) {
        const bool picture = row >= at.top && row < at.top + kRows;
        for (int col = firstCol; col < endCol; ++col) {
            if (picture && col == at.left) col += width;
            if (col >= endCol) break;
            moveTo(row, col);
            put(U' ');
        }
    }
}

void TerminalPicture::tooSmall() {
    use(Pen{});
    out_ += caps_.clearAll;
    cursorRow_ = cursorCol_ = 0;
    const auto lines = tooSmallMessage(size_.rows, size_.cols);
    const int top = std::max(0, (size_.rows - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int left = std::max(0, (size_.cols - static_cast<int>(lines[i].size())) / 2);
        moveTo(top + static_cast<int>(i), left);
        for (const char c : lines[i]) put(static_cast<unsigned char>(c));
    }
    showCursor(false);
}

void TerminalPicture::showCursor(bool shown) {
    const int want = shown ? 2 : 0;
    if (want == cursorState_) return;
    // The normal cursor first where "very visible" only changes the
    // cursor's look and does not show a hidden cursor. Then the block
    // where the terminal has one.
    if (shown) {
        if (!blockShowsCursor_) out_ += caps_.cursorNormal;
        out_ += caps_.cursorVisible;
    } else {
        out_ += caps_.cursorHidden;
    }
    cursorState_ = want;
}

const std::string& TerminalPicture::frame(const ScreenFrame& frame, TerminalSize size, bool blinkOn) {
    // Where the picture blinks itself, the cells as the phase shows them:
    // a blinking cell's text in the "on" half, a blank of its background in
    // the "off" half, neither with the blink attribute.
    const ScreenFrame& now = blinksItself_ ? shown_ : frame;
    if (blinksItself_) {
        shown_ = frame;
        blinksNow_ = false;
        for (auto& row : shown_.cells)
            for (Cell& cell : row) {
                if (!attrBlink(cell.attr)) continue;
                cell.attr = static_cast<std::uint8_t>(cell.attr & 0x7F);
                const bool visible = cell.ch != ' ' && cell.ch != 0 && !looks_[cell.attr].blankGlyph;
                blinksNow_ = blinksNow_ || visible;
                if (!blinkOn && visible) cell.ch = ' ';
            }
    }
    out_.clear();
    erased_ = false;
    if (size != size_) {
        size_ = size;
        forget();
    }
    // The line drawing set made ready (a VT100's G1), whatever an earlier
    // program or a reset left.
    if (fresh_ && !lines_.empty()) out_ += caps_.charsetEnable;
    if (linesOffDue_) out_ += caps_.charsetOff;
    linesOffDue_ = false;
    const ScreenPlacement at = placeScreen(size.rows, size.cols);
    if (!at.fits) {
        if (fresh_) tooSmall();
        fresh_ = false;
        return out_;
    }
    const int border = now.border & 15;
    if (fresh_ || border != border_) {
        fill(borderStyle(border, depth_), at);
        border_ = border;
        drawnKnown_ = false;
    }
    fresh_ = false;

    if (!clearedPage(now, at))
        for (int r = 0; r < kRows; ++r)
            if (!drawnAs(r, now.cells[r])) drawRow(r, now.cells[r], at);
    drawnKnown_ = true;
    if (now.cursorShown) {
        const int row = std::clamp(now.cursorRow, 0, kRows - 1);
        const int col = std::clamp(now.cursorCol, 0, kCols - 1);  // column 40 in the line-full state
        moveTo(at.top + row, at.left + col * at.cellWidth);
    }
    showCursor(now.cursorShown);
    return out_;
}

}  // namespace zel
