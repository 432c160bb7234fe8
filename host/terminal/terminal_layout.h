// Where and how the 40 x 25 screen stands in a terminal: the placement for
// a terminal size, the glyphs of a cell drawn one or two columns wide, the
// text colours as terminal colours, and the message for a terminal that is
// too small. Plain computations, used by the terminal display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zel {

// --- Placement ------------------------------------------------------------

struct ScreenPlacement {
    bool fits = false;  // no: the terminal is too small for the screen
    int cellWidth = 1;  // terminal columns per cell: 2 in a terminal of 80 columns or more
    int top = 0;        // terminal row of screen row 1 (0-based)
    int left = 0;       // terminal column of screen column 1 (0-based)
};

// The screen centred in a terminal of the given size; cells two columns
// wide when 80 columns fit, one column wide from 40 to 79 columns.
ScreenPlacement placeScreen(int terminalRows, int terminalCols);

// --- Glyphs -----------------------------------------------------------------

struct CellGlyphs {
    char32_t first = U' ';
    char32_t second = U' ';  // the right half of a two-column cell
};

// The glyphs of a character code. Two columns wide, the right half carries
// on horizontal lines and blocks that reach the cell's right edge (═ ─ █
// and the corners and joints that open to the right) and is blank for
// everything else; the half blocks ▌ and ▐ keep their side.
CellGlyphs cellGlyphs(std::uint8_t code, bool twoColumns);

// --- Colours ----------------------------------------------------------------

// The terminal (ANSI) colour number of a text colour 0-15: the text palette
// orders blue before red, ANSI the other way round.
int ansiColour(int textColour);

// How the sixteen text colours are shown on a terminal.
enum class ColourDepth {
    None,     // no colours: brightness as bold, a background as reverse video
    Eight,    // 8 colours: bright foregrounds as bold
    Sixteen,  // 16 colours or more: every text colour as its own colour
};

// The depth of a terminal that has `colours` colours: its setaf and setab
// take the ANSI colour numbers themselves, so curses' colour pairs (and
// their number) play no part.
ColourDepth colourDepthFor(bool hasColours, int colours);

// How one attribute byte is drawn: ANSI colours and terminal attributes.
struct CellStyle {
    int foreground = -1;  // ANSI colours; -1: the terminal's own (no colours)
    int background = -1;
    bool bold = false;
    bool dim = false;
    bool reverse = false;
    bool blink = false;
    bool blankGlyph = false;  // foreground equal to background: only the background shows
};

CellStyle cellStyle(std::uint8_t attr, ColourDepth depth);

// The style of the area around the screen in the border colour 0-15.
CellStyle borderStyle(int borderColour, ColourDepth depth);

// --- Too small ----------------------------------------------------------

// The message shown instead of the screen, in lines no wider than the
// terminal (as much of it as fits).
std::vector<std::string> tooSmallMessage(int terminalRows, int terminalCols);

// --- Asking for the size ------------------------------------------------

// The xterm control sequence that asks the terminal's window to take the
// size rows x cols in characters (CSI 8 ; rows ; cols t). Many terminals
// honour it (xterm where window operations are allowed, GNOME Terminal and
// other VTE terminals, Konsole); others ignore it.
std::string windowSizeRequest(int rows, int cols);

// True when a control string sets the private mode 25 (CSI ? ... 25 ... h),
// the one that shows the cursor: the terminal's "very visible cursor"
// string that does so needs no "normal cursor" string before it (xterm's
// does; tmux's and screen's only change the cursor's look).
bool showsCursor(std::string_view control);

// The size to ask for in a terminal of the given size: at least the
// screen's rows and columns, the rest as it is. The same size when it is
// large enough already (nothing to ask), so a terminal of the usual 80 x 24
// is asked for 80 x 25.
struct TerminalSize {
    int rows = 0;
    int cols = 0;
    bool operator==(const TerminalSize&) const = default;
};
TerminalSize sizeToAskFor(TerminalSize now);

}  // namespace zel
