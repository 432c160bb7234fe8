/*
 * Turns each parsed terminal key into one console key event. decodeTerminalKeys goes through a
 * batch in order and hands each key to decodeTerminalKey, which branches on its kind: characters
 * go by value, function and cursor keys through the scan code lookups with their modifiers, named
 * keys by a small table. What finds no match becomes kPressOnlyEvent, so every key yields an
 * event, and only the batch function drops any.
 */
#include "host/terminal/key_decoder.h"

#include <cstdint>

#include "console/cp437.h"
#include "console/key_codes.h"
#include "console/keyboard.h"

namespace zel {
namespace {

Modifier heldOf(const KeyModifiers& m) { return heldModifier(m.alt, m.ctrl, m.shift); }

// Alt with a letter, digit, minus or equals: the key's PC scan code.
KeyEvent altCharacter(char32_t c) {
    // The range check comes before the cast: a larger code point cut down to a char could pass for
    // an ASCII key.
    const int scan = c < 128 ? altScan(static_cast<char>(c)) : 0;
    return scan != 0 ? extendedEvent(scan) : kPressOnlyEvent;
}

KeyEvent decodeCharacter(char32_t c) {
    switch (c) {
        case 3: return kEmergencyEvent;
        case 13:
        case 10: return deliverEvent(13, scan::kEnter);
        case 8:
        case 127: return deliverEvent(8, scan::kBackspace);
        case 27: return deliverEvent(27, scan::kEsc);
        case 9: return deliverEvent(9, scan::kTab);
        case 32: return deliverEvent(32, scan::kSpace);
        case 0: return extendedEvent(3);  // Ctrl+@
        default: break;
    }
    // Printable ASCII and the control characters not listed above keep their own value, with scan
    // code 0: Ctrl+A arrives as 1.
    if (c < 127) return deliverEvent(static_cast<int>(c), 0);
    // Searches the upper half of the code page backwards from the Unicode value: U+00E9 (é) is
    // found at 130. A character the page lacks falls through to a bare key press.
    for (int code = 128; code < 256; ++code)
        if (cp437ToUnicode(static_cast<std::uint8_t>(code)) == c) return deliverEvent(code, 0);
    return kPressOnlyEvent;
}

KeyEvent decodeNamed(NamedKey key) {
    switch (key) {
        case NamedKey::Enter: return deliverEvent(13, scan::kEnter);
        case NamedKey::Backspace: return deliverEvent(8, scan::kBackspace);
        case NamedKey::BackTab: return tabEvent(Modifier::Shift);
        case NamedKey::KeypadCentre: return extendedEvent(scan::kKeypadCentre);
    }
    return kPressOnlyEvent;
}

}  // namespace

KeyEvent decodeTerminalKey(const TerminalKey& key) {
    switch (key.kind) {
        case TerminalKey::Kind::Character:
            // Ctrl+C stays the emergency exit, whatever came before it.
            if (key.held.alt && key.character != 3) return altCharacter(key.character);
            return decodeCharacter(key.character);
        case TerminalKey::Kind::Function:
            // Keeps numbers outside F1 to F12 away from the scan code lookup.
            if (key.function < 1 || key.function > 12) return kPressOnlyEvent;
            return extendedEvent(functionKeyScan(key.function, heldOf(key.held)));
        case TerminalKey::Kind::Cursor: return extendedEvent(cursorKeyScan(key.cursor, heldOf(key.held)));
        case TerminalKey::Kind::Named: return decodeNamed(key.named);
        case TerminalKey::Kind::Unknown: break;
    }
    return kPressOnlyEvent;
}

std::vector<KeyEvent> decodeTerminalKeys(std::span<const TerminalKey> keys, std::size_t room) {
    std::vector<KeyEvent> events;
    for (const TerminalKey& k : keys) {
        const KeyEvent e = decodeTerminalKey(k);
        // Press-only events use up room like the others. The emergency event is added even when
        // the room is used up, so the result can hold room + 1 events: with room 2, the keys a, b,
        // c, Ctrl+C give a, b and the emergency.
        if (events.size() < room || e.action == KeyAction::Emergency) events.push_back(e);
        // Keys after the emergency exit are not decoded at all.
        if (e.action == KeyAction::Emergency) break;
    }
    return events;
}

}  // namespace zel
