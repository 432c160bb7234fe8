// What a terminal type can do, read from its terminfo entry once at the
// start: the control strings the terminal display writes (the alternate
// screen, keypad mode, the cursor's visibility, attributes, colours, the
// bell), the cursor motion, and the byte sequences of its keys (the
// entry's, then the forms common terminals send, key_table.h). A plain
// value: the terminfo entry is let go once it is read.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/expected.h"
#include "host/terminal/terminal_key.h"

namespace zel {

struct TerminalCaps {
    std::string enterScreen;    // smcup: the alternate screen
    std::string leaveScreen;    // rmcup
    std::string keypadOn;       // smkx: keys send the sequences below
    std::string keypadOff;      // rmkx
    std::string cursorHidden;   // civis
    std::string cursorNormal;   // cnorm
    std::string cursorVisible;  // cvvis: the "very visible" (block) cursor
    std::string plain;          // sgr0: no attributes, the terminal's own colours
    std::string bold;
    std::string dim;
    std::string reverse;
    std::string blink;
    std::string ownColours;        // op: the terminal's own colour pair
    std::string clearAll;          // clear: the screen erased, the cursor home
    std::string clearLine;         // el: the rest of the line erased
    std::string audibleBell;       // bel, else flash
    std::string insertOff;         // rmir: insert mode off
    std::string charsetOff;        // rmacs: the alternate character set off
    std::string charsetOn;         // smacs: the alternate (line drawing) character set on
    std::string charsetEnable;     // enacs: the alternate set made ready (VT100: G1 the line drawing set)
    std::string lineChars;         // acsc: the line drawing characters, VT100 names and the terminal's bytes
    std::string scrollRegion;      // csr, before its parameters
    std::string askCursor;         // u7: the terminal asked where its cursor stands
    std::string cursorReply;       // u6: the form of its reply, as a scanf of terminfo's
    int noColourVideo = 0;         // ncv: attributes that do not combine with colours (curses' bits)
    bool lastColumnWraps = false;  // am without xenl: the bottom right cell would scroll
    bool colourErase = false;      // bce: clear fills with the background colour
    int colours = 0;               // 0: none usable (no setaf and setab)
    int rows = 0;                  // the entry's size, for a terminal that cannot tell its own
    int cols = 0;
    std::array<std::string, 16> foreground;  // setaf 0-15
    std::array<std::string, 16> background;  // setab 0-15
    std::string setForeground;               // setaf, before its parameter (where it takes numbers only)
    std::string setBackground;               // setab
    std::string cursorMotion;                // cup, before its parameters
    bool ansiCursorMotion = false;           // cup is ESC [ row ; col H, counted from 1
    std::vector<KeySequence> keys;

    // What an earlier program may have left on a terminal of screenRows rows,
    // undone: insert mode off, the character set the ordinary one, the
    // scroll region the whole screen, origin mode off (the last two with the
    // cursor home). The entry's strings where it has them; an ANSI
    // terminal's own for what terminfo has no name for.
    std::string leftoversUndone(int screenRows) const;

    // setaf (or setab) filled in with a colour number (an index, or an
    // RGB value where the entry takes them).
    std::string colourString(bool isForeground, int colour) const;

    // The cursor to row and col, both from 0.
    std::string cursorTo(int row, int col) const;
    void appendCursorTo(std::string& out, int row, int col) const;
};

// The entry of the terminal type `term`, or why it cannot be driven (an
// unknown type, one that cannot place the cursor).
Expected<TerminalCaps> loadTerminalCaps(const char* term);

// A control string without its padding ("$<5>"): no terminal this drives
// needs the delays.
std::string withoutPadding(const char* control);

}  // namespace zel
