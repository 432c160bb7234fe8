// The terminal's keys as the console's key presses: a character or a key
// named by its terminfo capability becomes a PC character code and scan code.
// Plain computations, used by the terminal keyboard.
//
// - Characters arrive as their code page 437 code; Enter (CR or LF) as 13,
//   Backspace (DEL or BS) as 8, Esc as 27, Tab as 9.
// - Function keys F1-F12, with Shift, Ctrl or Alt, and the cursor keys
//   (also with Ctrl or Alt; Shift is ignored) as 0 and their PC scan code.
// - Esc followed at once by a character is Alt with that key, as terminals
//   send it (Alt+X: 0 and 45).
// - Ctrl+C is the emergency exit of the session and never reaches a program.
// - A key with no PC counterpart still counts as a key press (it ends a
//   wait) but delivers nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_memory.h"
#include "console/key_event.h"
#include "console/keyboard.h"

namespace zel {

// One thing read from the terminal: a character, or a key its terminfo
// entry names, by curses' name for it ("KEY_F(5)", "KEY_LEFT", "kLFT5" for
// Ctrl+Left).
struct TerminalInput {
    char32_t character = 0;
    std::string keyName;  // empty: a character

    static TerminalInput ch(char32_t c) { return TerminalInput{c, {}}; }
    static TerminalInput key(std::string name) { return TerminalInput{0, std::move(name)}; }
    bool operator==(const TerminalInput&) const = default;
};

// The stems of terminfo's extended names of the cursor block, in the
// keyboard core's order: the stem and a modifier digit name the key with
// Shift, Alt or Ctrl held ("kLFT5": Ctrl+Left).
inline constexpr std::array<std::string_view, kCursorKeyCount> kCursorKeyStems{"kHOM", "kUP", "kPRV", "kLFT", "kRIT",
                                                                               "kEND", "kDN", "kNXT", "kIC",  "kDC"};

// The key presses of what was read from the terminal in one go.
std::vector<KeyEvent> decodeTerminalInput(const std::vector<TerminalInput>& inputs);

}  // namespace zel
