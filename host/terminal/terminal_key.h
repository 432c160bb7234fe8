// A key as the terminal sends it, by what it is: a character, a function
// key by its number, a cursor key, a named key, each with the modifiers it
// came with, or an escape sequence that no table knows. The terminfo
// entry's key strings and the forms common terminals send are read into
// these (key_table.h), the terminal's bytes are parsed into them
// (terminal_keyboard.h), and the key decoder makes them the PC's key
// presses (key_decoder.h).
#pragma once

#include <cstdint>
#include <string>

#include "console/keyboard.h"

namespace zel {

// Keys with a meaning of their own besides the function and cursor keys.
enum class NamedKey : std::uint8_t {
    Enter,         // the keypad's Enter (kent)
    Backspace,     // kbs, where it is more than one byte
    BackTab,       // Shift+Tab (kcbt)
    KeypadCentre,  // the keypad's 5 without Num Lock (kb2)
};

// The modifiers a key came with: as the terminal encoded them (xterm's
// modifier digit, terminfo's F13-F60), or Alt where Esc came before it.
struct KeyModifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool operator==(const KeyModifiers&) const = default;
};

// xterm's modifier parameter (ESC [ 1 ; 5 D, kLFT5): 2 Shift, 3 Alt,
// 4 Alt+Shift, 5 Ctrl, 6 Ctrl+Shift, 7 Ctrl+Alt, 8 all three.
inline constexpr KeyModifiers modifiersOfParameter(int m) {
    const int bits = m - 1;
    return KeyModifiers{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

struct TerminalKey {
    enum class Kind : std::uint8_t { Character, Function, Cursor, Named, Unknown };
    Kind kind = Kind::Unknown;
    char32_t character = 0;  // Character: its Unicode value
    int function = 0;        // Function: F1-F12 as 1-12
    CursorKey cursor = CursorKey::Home;
    NamedKey named = NamedKey::Enter;
    KeyModifiers held;

    static constexpr TerminalKey ch(char32_t c) {
        return TerminalKey{Kind::Character, c, 0, CursorKey::Home, NamedKey::Enter, {}};
    }
    static constexpr TerminalKey functionKey(int n, KeyModifiers m = {}) {
        return TerminalKey{Kind::Function, 0, n, CursorKey::Home, NamedKey::Enter, m};
    }
    static constexpr TerminalKey cursorKey(CursorKey k, KeyModifiers m = {}) {
        return TerminalKey{Kind::Cursor, 0, 0, k, NamedKey::Enter, m};
    }
    static constexpr TerminalKey namedKey(NamedKey n) { return TerminalKey{Kind::Named, 0, 0, CursorKey::Home, n, {}}; }
    static constexpr TerminalKey unknown() { return TerminalKey{}; }
    // The key with Esc before it, as terminals send Alt.
    constexpr TerminalKey withAlt() const {
        TerminalKey k = *this;
        k.held.alt = true;
        return k;
    }
    bool operator==(const TerminalKey&) const = default;
};

// A key's bytes as the terminal sends them.
struct KeySequence {
    std::string bytes;
    TerminalKey key;
};

}  // namespace zel
