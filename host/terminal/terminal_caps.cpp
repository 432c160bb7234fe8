#include "host/terminal/terminal_caps.h"

#include <term.h>

#include <algorithm>
#include <string_view>

#include "host/terminal/key_table.h"
#include "host/terminal/parameter_format.h"

namespace zel {
namespace {

// A string capability, empty where the terminal has none.
std::string text(const char* name) {
    const char* s = tigetstr(name);
    // (char*)-1 is how terminfo says "not a string capability".
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
    return s;
}

// tigetnum gives a negative value for an absent or non-numeric capability; both become 0, so 0
// rows or columns means the size is not known.
int number(const char* name) { return std::max(tigetnum(name), 0); }

bool flag(const char* name) { return tigetflag(name) > 0; }

// tiparm given all nine parameters a string may name, so that one naming
// more than the host has (%p9) reads a zero, never past what was passed.
std::string filledIn(const std::string& control, int first, int second = 0) {
    if (control.empty()) return {};
    return withoutPadding(tiparm(control.c_str(), first, second, 0, 0, 0, 0, 0, 0, 0));
}

// Fills the buffer from its end, as the lowest digit comes first: 120 is stored as 0, 2, 1 and
// read forwards as "120". Callers pass values from 0 up; the unsigned copy would turn a negative
// one into a huge number.
void appendDecimal(std::string& out, int value) {
    char digits[12];
    char* end = digits + sizeof digits;
    char* p = end;
    auto v = static_cast<unsigned int>(value);
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && p != digits);
    out.append(p, end);
}

// The entry's key strings, each as the key its capability names.
std::vector<KeySequence> entryKeys() {
    std::vector<KeySequence> keys;
    for (const KeyCapability& cap : keyCapabilities()) {
        std::string bytes = text(cap.name.c_str());
        if (!bytes.empty()) keys.push_back({std::move(bytes), cap.key});
    }
    return keys;
}

}  // namespace

// Drops terminfo's delay marks, so "\x1b[H$<50>" becomes "\x1b[H". A "$<" that is never closed is
// copied as ordinary text, and null gives an empty string.
std::string withoutPadding(const char* control) {
    std::string out;
    if (control == nullptr) return out;
    for (const char* p = control; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = p + 2;
            while (*end != '\0' && *end != '>') ++end;
            if (*end == '>') {
                // Stands on the '>' so that the loop's own step moves past it.
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

std::string TerminalCaps::cursorTo(int row, int col) const {
    std::string out;
    appendCursorTo(out, row, col);
    return out;
}

void TerminalCaps::appendCursorTo(std::string& out, int row, int col) const {
    if (!ansiCursorMotion) {
        out += filledIn(cursorMotion, row, col);
        return;
    }
    // The motion nearly every terminal has, written as tiparm would write
    // it, without its formatting and allocation in every motion of a draw.
    out += "\x1b[";
    appendDecimal(out, row + 1);
    out += ';';
    appendDecimal(out, col + 1);
    out += 'H';
}

std::string TerminalCaps::colourString(bool isForeground, int colour) const {
    return filledIn(isForeground ? setForeground : setBackground, colour);
}

std::string TerminalCaps::leftoversUndone(int screenRows) const {
    std::string out = insertOff + charsetOff;
    // G0 the ordinary character set (a program may have made it the line
    // drawing one, ESC ( 0), which no entry names.
    if (ansiCursorMotion) out += "\x1b(B";
    if (!scrollRegion.empty() && screenRows > 0)
        out += filledIn(scrollRegion, 0, screenRows - 1);
    else if (ansiCursorMotion)
        out += "\x1b[r";
    // Origin mode off (DEC private mode 6), which no entry names either:
    // cursor motions count from the screen's corner again.
    if (ansiCursorMotion) out += "\x1b[?6l";
    return out;
}

Expected<TerminalCaps> loadTerminalCaps(const char* term) {
    int error = 0;
    if (setupterm(term, -1, &error) != 0 || cur_term == nullptr) {
        // 1: a printing terminal, which has no cursor to place.
        if (error == 1) return Failure{std::string("the terminal type ") + term + " cannot place the cursor"};
        // Most often a terminal whose entry this machine lacks (kitty or foot
        // over SSH): what to do, in the same line.
        return Failure{std::string("the terminal type ") + term +
                       " is unknown here: start the game with TERM=xterm-256color, or install the package with its "
                       "terminfo entry (ncurses-term, or the terminal's own)"};
    }
    TerminalCaps caps;
    caps.cursorMotion = text("cup");
    if (caps.cursorMotion.empty()) {
        // A terminal that cannot place the cursor (dumb, a printing
        // terminal) would show the picture as one scrolling line.
        del_curterm(cur_term);
        return Failure{std::string("the terminal type ") + term + " cannot place the cursor"};
    }
    // The host fills these in with numbers: an entry whose motion takes a
    // string (or anything tiparm cannot be given safely) is refused, and
    // colours that do are left out (the picture in the terminal's own).
    if (const auto fits = numbersOnly(caps.cursorMotion); !fits) {
        del_curterm(cur_term);
        return Failure{std::string("the terminal type ") + term + " has a cursor motion (cup) that " +
                       fits.failure().reason};
    }
    const auto control = [](const char* name) { return withoutPadding(text(name).c_str()); };
    caps.ansiCursorMotion = withoutPadding(caps.cursorMotion.c_str()) == "\x1b[%i%p1%d;%p2%dH";
    caps.enterScreen = control("smcup");
    caps.leaveScreen = control("rmcup");
    caps.keypadOn = control("smkx");
    caps.keypadOff = control("rmkx");
    caps.cursorHidden = control("civis");
    caps.cursorNormal = control("cnorm");
    caps.cursorVisible = control("cvvis");
    caps.plain = control("sgr0");
    caps.bold = control("bold");
    caps.dim = control("dim");
    caps.reverse = control("rev");
    caps.blink = control("blink");
    caps.ownColours = control("op");
    caps.clearAll = control("clear");
    caps.clearLine = control("el");
    caps.audibleBell = control("bel");
    if (caps.audibleBell.empty()) caps.audibleBell = control("flash");
    caps.insertOff = control("rmir");
    caps.charsetOff = control("rmacs");
    caps.charsetOn = control("smacs");
    caps.charsetEnable = control("enacs");
    caps.lineChars = text("acsc");
    caps.askCursor = control("u7");
    caps.cursorReply = text("u6");
    // Filled in with numbers alone, and only where it takes them.
    caps.scrollRegion = text("csr");
    if (!numbersOnly(caps.scrollRegion)) caps.scrollRegion.clear();
    caps.noColourVideo = number("ncv");
    caps.lastColumnWraps = flag("am") && !flag("xenl");
    caps.colourErase = flag("bce");
    caps.rows = number("lines");
    caps.cols = number("cols");
    const std::string setaf = text("setaf");
    const std::string setab = text("setab");
    if (!setaf.empty() && !setab.empty() && numbersOnly(setaf) && numbersOnly(setab)) {
        caps.colours = number("colors");
        caps.setForeground = setaf;
        caps.setBackground = setab;
        for (int c = 0; c < 16 && c < caps.colours; ++c) {
            caps.foreground[static_cast<std::size_t>(c)] = filledIn(setaf, c);
            caps.background[static_cast<std::size_t>(c)] = filledIn(setab, c);
        }
    }
    caps.keys = withCommonKeys(entryKeys());
    del_curterm(cur_term);
    return caps;
}

}  // namespace zel
