// Which bytes are which key: the terminfo capabilities of keys, each with
// the key it names, and the forms common terminals send whatever their
// TERM says. Plain tables; the entry's strings are read by terminal_caps.
#pragma once

#include <string>
#include <vector>

#include "host/terminal/terminal_key.h"

namespace zel {

// A terminfo key capability ("kf5", "kcub1", "kLFT5") and its key.
struct KeyCapability {
    std::string name;
    TerminalKey key;
};

// The key capabilities the decoder knows: the cursor block, the keypad,
// the shifted keys, F1-F60 (F13-F24 are Shift+F1-F12, F25-F36 Ctrl,
// F37-F48 Ctrl+Shift, F49-F60 Alt) and xterm's extended names of the
// cursor block with a modifier digit.
std::vector<KeyCapability> keyCapabilities();

// The entry's keys as read (entryKeys), followed by the forms common
// terminals send for their function and cursor keys whatever TERM says:
// PuTTY's and rxvt's ESC [11~-ESC [14~, the Linux console's ESC [[A-
// ESC [[E, SCO's ESC [N-ESC [X (F2-F12; its F1, ESC [M, starts a mouse
// report), VT100's, PuTTY's VT100+ and rxvt's forms, and xterm's
// modifier parameters. Where the entry names the other mode's form of a
// cursor key (ESC O D for ESC [D, or the other way round), that form is
// the key with Ctrl, as PuTTY sends it. A key string of a single byte is
// left out: a byte alone keeps its own meaning (Ctrl+C, the emergency
// exit; CR Enter; DEL and BS Backspace), whatever the entry says. Where
// two give the same bytes the first stays, so the entry's key wins.
std::vector<KeySequence> withCommonKeys(std::vector<KeySequence> entryKeys);

}  // namespace zel
