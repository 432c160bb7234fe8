// The keyboard's core, the part the terminal's, the window's and the
// browser's keyboards have in common: key events by what they deliver, the
// modifier a key counts with, the cursor block's scan codes, and the step
// that hands a key press to the console memory.
#pragma once

#include <cstdint>

#include "console/console_memory.h"
#include "console/key_codes.h"
#include "console/key_event.h"

namespace zel {

// A key press by its character and PC scan code.
inline constexpr KeyPress keyPress(int ch, int scan) {
    return KeyPress{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)};
}
// A key without a character: 0 and its scan code.
inline constexpr KeyPress extendedKey(int scan) { return keyPress(0, scan); }

inline constexpr KeyEvent deliverEvent(KeyPress key) { return KeyEvent{KeyAction::Deliver, key}; }
inline constexpr KeyEvent deliverEvent(int ch, int scan) { return deliverEvent(keyPress(ch, scan)); }
inline constexpr KeyEvent extendedEvent(int scan) { return deliverEvent(extendedKey(scan)); }
inline constexpr KeyEvent kPressOnlyEvent{KeyAction::PressOnly, {}};
inline constexpr KeyEvent kIgnoreEvent{KeyAction::Ignore, {}};
inline constexpr KeyEvent kEmergencyEvent{KeyAction::Emergency, {}};

// The one modifier a key counts with when several are held: Alt before
// Ctrl before Shift, as the PC's keyboard gives them.
inline constexpr Modifier heldModifier(bool alt, bool ctrl, bool shift) {
    return alt ? Modifier::Alt : ctrl ? Modifier::Ctrl : shift ? Modifier::Shift : Modifier::None;
}

// The cursor block (the keypad's keys too, with Num Lock off), in this
// order; each keyboard names its own keys in a table of the same order.
enum class CursorKey { Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del };
inline constexpr int kCursorKeyCount = 10;
inline constexpr CursorKey cursorKeyAt(int i) { return static_cast<CursorKey>(i); }

// A cursor key's PC scan code plain, with Ctrl or with Alt; Shift gives
// the plain key.
std::uint8_t cursorKeyScan(CursorKey key, Modifier held);

// Tab, and Shift+Tab as 0 and Tab's scan code.
inline constexpr KeyEvent tabEvent(Modifier held) {
    return held == Modifier::Shift ? extendedEvent(scan::kTab) : deliverEvent(9, scan::kTab);
}

// A key press reaching the console: the key goes into the type-ahead queue
// (dropped when the queue is full, as a PC's buffer dropped it) and is
// counted in pressCount, which ends a wait. The caller wakes a waiting
// program, if one can be asleep on the count.
void deliverKey(ConsoleMemory& mem, KeyPress key);
// A key press that delivers nothing (a lone modifier, a key with no PC
// counterpart): counted only.
void countKeyPress(ConsoleMemory& mem);

}  // namespace zel
