/*
 * Turns a terminal's size, a character code or an attribute byte into what is to be drawn, with no
 * state kept between calls. The cell width that placeScreen picks decides whether cellGlyphs has
 * to fill a second column. The depth from colourDepthFor selects the branch in cellStyle and
 * borderStyle, and both send their colours through ansiColour. Where the screen does not fit,
 * tooSmallMessage gives the text to show in its place.
 */
#include "host/terminal/terminal_layout.h"

#include <algorithm>
#include <string>

#include "console/console_memory.h"
#include "console/cp437.h"

namespace zel {

ScreenPlacement placeScreen(int terminalRows, int terminalCols) {
    ScreenPlacement p;
    if (terminalRows < kRows || terminalCols < kCols) return p;
    p.fits = true;
    // With 30 rows and 100 columns the cells are two wide, top is 2 and left is 10; with 79
    // columns they are one wide and left is 19. An odd row or column left over falls below or to
    // the right.
    p.cellWidth = terminalCols >= 2 * kCols ? 2 : 1;
    p.top = (terminalRows - kRows) / 2;
    p.left = (terminalCols - kCols * p.cellWidth) / 2;
    return p;
}

CellGlyphs cellGlyphs(std::uint8_t code, bool twoColumns) {
    constexpr char32_t kDoubleLine = U'═';
    constexpr char32_t kSingleLine = U'─';
    constexpr char32_t kFullBlock = U'█';
    const char32_t glyph = code == 0 ? U' ' : cp437ToUnicode(code);
    if (!twoColumns) return {glyph, U' '};
    // A line is carried on only where it leaves the cell to the right: 201 gives ╔═ and so meets
    // the next cell, while 187 (╗) opens to the left and takes the default blank.
    switch (code) {
        // Double horizontal line reaching the right edge: ═ ╔ ╚ ╦ ╩ ╠ ╬ and
        // the joints with a single vertical line ╒ ╘ ╞ ╤ ╧ ╪.
        case 205:
        case 201:
        case 200:
        case 203:
        case 202:
        case 204:
        case 206:
        case 213:
        case 212:
        case 198:
        case 209:
        case 207:
        case 216: return {glyph, kDoubleLine};
        // Single horizontal line reaching the right edge: ─ ┌ └ ├ ┬ ┴ ┼ and
        // the joints with a double vertical line ╓ ╙ ╟ ╥ ╨ ╫.
        case 196:
        case 218:
        case 192:
        case 195:
        case 194:
        case 193:
        case 197:
        case 214:
        case 211:
        case 199:
        case 210:
        case 208:
        case 215: return {glyph, kSingleLine};
        // Blocks and shades that fill the cell's width: █ ▄ ▀ ░ ▒ ▓.
        case 219:
        case 220:
        case 223:
        case 176:
        case 177:
        case 178: return {glyph, glyph};
        case 221:  // ▌ left half
            return {kFullBlock, U' '};
        case 222:  // ▐ right half
            return {U' ', kFullBlock};
        default: return {glyph, U' '};
    }
}

int ansiColour(int textColour) {
    // Swaps the red and blue bits and keeps the brightness bit: 12 gives kAnsi[4] + 8 = 9.
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[textColour & 7] + (textColour & 8);
}

ColourDepth colourDepthFor(bool hasColours, int colours) {
    if (!hasColours || colours < 8) return ColourDepth::None;
    return colours >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
}

CellStyle cellStyle(std::uint8_t attr, ColourDepth depth) {
    const int fg = attrFg(attr);
    const int bg = attrBg(attr);
    CellStyle s;
    s.blink = attrBlink(attr);
    switch (depth) {
        case ColourDepth::Sixteen:
            s.foreground = ansiColour(fg);
            s.background = ansiColour(bg);
            break;
        case ColourDepth::Eight:
            s.bold = fg >= 8;
            s.foreground = ansiColour(fg & 7);
            s.background = ansiColour(bg);
            if ((fg & 7) == 0 && bg == 0) {
                // Black on black: nothing but the background shows; grey on
                // black (bold black, which many terminals leave black) is
                // drawn as dim white.
                s.foreground = ansiColour(7);
                // This and the next line read bold before it is cleared: foreground 8 on black
                // becomes dim white, foreground 0 becomes a blank glyph.
                s.dim = s.bold;
                s.blankGlyph = !s.bold;
                s.bold = false;
            }
            break;
        case ColourDepth::None:
            s.bold = fg >= 8;
            // Without colours, black on any other background is reversed, but white on blue stays
            // plain. Equal colours leave a blank unless the text is bright, which bold still
            // shows.
            s.reverse = bg != 0 && (fg & 7) == 0;
            s.blankGlyph = (fg & 7) == bg && !s.bold;
            break;
    }
    return s;
}

CellStyle borderStyle(int borderColour, ColourDepth depth) {
    CellStyle s;
    if (depth == ColourDepth::None) return s;
    // No text is drawn in the border, but the picture's pen takes a negative foreground as the
    // terminal's own colours and would then send no background.
    s.foreground = ansiColour(7);
    s.background = ansiColour(depth == ColourDepth::Sixteen ? borderColour & 15 : borderColour & 7);
    return s;
}

std::vector<std::string> tooSmallMessage(int terminalRows, int terminalCols) {
    const std::string text = "This terminal has " + std::to_string(terminalCols) + " columns and " +
                             std::to_string(terminalRows) + " rows. The game needs at least " + std::to_string(kCols) +
                             " columns and " + std::to_string(kRows) + " rows (" + std::to_string(2 * kCols) +
                             " columns for the wide look): please make the terminal larger.";
    std::vector<std::string> lines;
    // A width of zero would also keep the splitting loop below from ever ending.
    if (terminalCols <= 0 || terminalRows <= 0) return lines;
    const auto width = static_cast<std::size_t>(terminalCols);
    std::string line;
    for (std::size_t at = text.find_first_not_of(' '); at != std::string::npos; at = text.find_first_not_of(' ', at)) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        std::string word = text.substr(at, end - at);
        at = end;
        // At width 5, "terminal" gives the line "termi", and "nal" starts the next one. The line
        // begun before it is stored first, to keep the order.
        while (word.size() > width) {  // a word wider than the terminal
            if (!line.empty()) lines.push_back(line), line.clear();
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (line.empty())
            line = word;
        else if (line.size() + 1 + word.size() <= width)
            line += " " + word;
        else
            lines.push_back(line), line = word;
    }
    if (!line.empty()) lines.push_back(line);
    // Only the end of the message is lost when there are too few rows.
    if (lines.size() > static_cast<std::size_t>(terminalRows)) lines.resize(static_cast<std::size_t>(terminalRows));
    return lines;
}

std::string windowSizeRequest(int rows, int cols) {
    return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
}

bool showsCursor(std::string_view control) {
    constexpr std::string_view kPrivateMode = "\x1b[?";
    for (std::size_t at = control.find(kPrivateMode); at != std::string_view::npos;
         at = control.find(kPrivateMode, at + 1)) {
        const std::size_t first = at + kPrivateMode.size();
        const std::size_t end = control.find_first_not_of("0123456789;", first);
        // Another final byte, such as the l that resets a mode, or a string that stops within the
        // numbers, does not count; the search goes on.
        if (end == std::string_view::npos || control[end] != 'h') continue;
        const std::string_view modes = control.substr(first, end - first);
        // Modes are compared whole: "12;25" matches at its second number, "125" does not.
        for (std::size_t from = 0; from <= modes.size();) {
            const std::size_t semicolon = std::min(modes.find(';', from), modes.size());
            if (modes.substr(from, semicolon - from) == "25") return true;
            from = semicolon + 1;
        }
    }
    return false;
}

TerminalSize sizeToAskFor(TerminalSize now) {
    if (now.rows <= 0 || now.cols <= 0) return now;  // no size known: nothing to grow from
    return {std::max(now.rows, kRows), std::max(now.cols, kCols)};
}

}  // namespace zel
