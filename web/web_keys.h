// The browser's keys as the console's key presses: a KeyboardEvent's `code`
// (the key's place on the keyboard) and `key` (what it types) become the
// PC's character code and scan code, as the window display maps its keys.
// Plain computations, used by the page and its tests.
//
// - Function keys F1-F12 (with Shift, Ctrl or Alt), the cursor block (with
//   Ctrl or Alt; Shift gives the plain key), Enter, Backspace, Esc and Tab
//   are taken by their `code`; the keypad's keys by what they type, so
//   that with Num Lock off they are the cursor keys.
// - A Chromebook's top row (Back, Forward, Refresh, Full screen, Overview,
//   Brightness, Volume), where the browser lets the page have its keys, is
//   F1 to F10 in the order of a PC's function row.
// - Printable characters are taken by the typed character (`key`), so
//   that the keyboard layout and dead keys are the browser's; each becomes
//   its code page 437 code.
// - Ctrl with a letter is its control character (Ctrl+C too: in a page it
//   is no emergency exit, the page stays); Alt with a letter or digit is 0
//   and the key's PC scan code. AltGr (Ctrl and Alt together on some
//   systems) types characters.
// - Shift, Ctrl, Alt and the lock keys alone, and keys with no PC
//   counterpart, count as a key press that delivers nothing.
// - Keys with the system's own modifier (Meta: the Windows or Command key)
//   are left to the browser and the desktop.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console_memory.h"

namespace zel {

// Modifier bits as the page passes them.
inline constexpr unsigned kWebShift = 1;
inline constexpr unsigned kWebCtrl = 2;
inline constexpr unsigned kWebAlt = 4;
inline constexpr unsigned kWebAltGraph = 8;
inline constexpr unsigned kWebMeta = 16;
inline constexpr unsigned kWebRepeat = 32;

enum class WebKeyAction {
    Deliver,    // the key press goes into the type-ahead queue
    PressOnly,  // a key press that delivers nothing
    Ignore,     // not the game's: the browser keeps it
};

struct WebKey {
    WebKeyAction action = WebKeyAction::Ignore;
    KeyPress press;
};

WebKey decodeWebKey(std::string_view code, std::string_view key, unsigned mods);

}  // namespace zel
