// A key press as a keyboard reports it to the console: what to do with it
// and, for a delivered key, the PC's character code and scan code. The
// terminal's, the window's and the browser's keyboards all give these.
#pragma once

#include "console/console_memory.h"

namespace zel {

enum class KeyAction {
    Deliver,    // put the key press in the type-ahead queue
    PressOnly,  // a key press that delivers nothing
    Emergency,  // Ctrl+C: end the session
    Ignore,     // not a key press
};

struct KeyEvent {
    KeyAction action = KeyAction::Ignore;
    KeyPress key{};

    bool operator==(const KeyEvent& o) const {
        return action == o.action && key.ch == o.key.ch && key.scan == o.key.scan;
    }
};

}  // namespace zel
