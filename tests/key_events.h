// Key presses for the key tests: one delivered with its character and
// scan code, and how a test failure prints one.
#pragma once

#include <cstdint>
#include <ostream>

#include "console/key_event.h"

namespace zel {

inline void PrintTo(const KeyEvent& e, std::ostream* os) {
    *os << "{action " << static_cast<int>(e.action) << ", " << int{e.key.ch} << ", " << int{e.key.scan} << "}";
}

inline KeyEvent key(int ch, int scan) {
    return KeyEvent{KeyAction::Deliver, KeyPress{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)}};
}

}  // namespace zel
