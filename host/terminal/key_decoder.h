// The terminal's keys as the console's key presses: a typed key
// (terminal_key.h) becomes a PC character code and scan code. Plain
// computations, used by the terminal display.
//
// - Characters arrive as their code page 437 code; Enter (CR or LF) as 13,
//   Backspace (DEL or BS) as 8, Esc as 27, Tab as 9.
// - Function keys F1-F12, with Shift, Ctrl or Alt, and the cursor keys
//   (also with Ctrl or Alt; Shift is ignored) as 0 and their PC scan code,
//   with the one modifier a key counts with (Alt before Ctrl before Shift).
// - A key that came after Esc is Alt with that key, as terminals send it
//   (Alt+X: 0 and 45).
// - Ctrl+C is the emergency exit of the session and never reaches a program.
// - A key with no PC counterpart still counts as a key press (it ends a
//   wait) but delivers nothing.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "console/key_event.h"
#include "host/terminal/terminal_key.h"

namespace zel {

KeyEvent decodeTerminalKey(const TerminalKey& key);

// The key presses of keys read in one go, as many as the type-ahead queue
// has room for: the keys beyond it are dropped whole, as a full PC
// keyboard buffer drops keys, but a Ctrl+C among them is still the
// emergency exit.
std::vector<KeyEvent> decodeTerminalKeys(std::span<const TerminalKey> keys, std::size_t room);

}  // namespace zel
