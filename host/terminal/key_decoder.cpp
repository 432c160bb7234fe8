#include "host/terminal/key_decoder.h"

#include <array>
#include <charconv>

#include "console/cp437.h"
#include "console/key_codes.h"
#include "console/keyboard.h"

namespace zel {
namespace {

// The cursor block by curses' names, in the keyboard core's order.
constexpr std::array<std::string_view, kCursorKeyCount> kCursorNames{
    "KEY_HOME", "KEY_UP", "KEY_PPAGE", "KEY_LEFT", "KEY_RIGHT", "KEY_END", "KEY_DOWN", "KEY_NPAGE", "KEY_IC", "KEY_DC"};

// Other names curses gives keys: the keypad, the shifted cursor keys.
struct NamedKey {
    std::string_view name;
    int ch;
    int scan;
};
constexpr std::array<NamedKey, 18> kNamedKeys{{
    {"KEY_ENTER", 13, scan::kEnter},
    {"KEY_BACKSPACE", 8, scan::kBackspace},
    {"KEY_BTAB", 0, scan::kTab},  // Shift+Tab
    {"KEY_A1", 0, scan::kHome},   // keypad Home
    {"KEY_A3", 0, scan::kPgUp},   // keypad PgUp
    {"KEY_B2", 0, scan::kKeypadCentre},
    {"KEY_C1", 0, scan::kEnd},   // keypad End
    {"KEY_C3", 0, scan::kPgDn},  // keypad PgDn
    {"KEY_SLEFT", 0, scan::kLeft},
    {"KEY_SRIGHT", 0, scan::kRight},
    {"KEY_SR", 0, scan::kUp},    // Shift+Up
    {"KEY_SF", 0, scan::kDown},  // Shift+Down
    {"KEY_SHOME", 0, scan::kHome},
    {"KEY_SEND", 0, scan::kEnd},
    {"KEY_SPREVIOUS", 0, scan::kPgUp},
    {"KEY_SNEXT", 0, scan::kPgDn},
    {"KEY_SIC", 0, scan::kIns},
    {"KEY_SDC", 0, scan::kDel},
}};

// xterm's modifier digit in extended names: 2 Shift, 3 Alt, 4 Alt+Shift,
// 5 Ctrl, 6 Ctrl+Shift, 7 Ctrl+Alt, 8 all three.
Modifier modifierOfDigit(char d) {
    switch (d) {
        case '3':
        case '4': return Modifier::Alt;
        case '5':
        case '6':
        case '7':
        case '8': return Modifier::Ctrl;
        default: return Modifier::Shift;
    }
}

KeyEvent decodeKeyName(std::string_view name, Modifier held) {
    if (name == "KEY_RESIZE") return KeyEvent{KeyAction::Resize, {}};
    if (name.starts_with("KEY_F(") && name.ends_with(")")) {
        int n = 0;
        const auto digits = name.substr(6, name.size() - 7);
        const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (r.ec != std::errc{} || n < 1 || n > 60) return kPressOnlyEvent;
        // Terminfo numbers F13-F24 Shift+F1-F12, F25-F36 Ctrl, F37-F48
        // Ctrl+Shift, F49-F60 Alt.
        static constexpr Modifier kGroups[5] = {Modifier::None, Modifier::Shift, Modifier::Ctrl, Modifier::Ctrl,
                                                Modifier::Alt};
        Modifier m = kGroups[(n - 1) / 12];
        if (held == Modifier::Alt) m = Modifier::Alt;
        return extendedEvent(functionKeyScan((n - 1) % 12 + 1, m));
    }
    for (int i = 0; i < kCursorKeyCount; ++i) {
        const CursorKey key = cursorKeyAt(i);
        if (name == kCursorNames[i]) return extendedEvent(cursorKeyScan(key, held));
        if (name.starts_with(kCursorKeyStems[i])) {
            const auto rest = name.substr(kCursorKeyStems[i].size());
            if (rest.empty()) return extendedEvent(cursorKeyScan(key, held));  // kUP, kDN: Shift
            if (rest.size() == 1 && rest[0] >= '2' && rest[0] <= '8') {
                const Modifier m = held == Modifier::Alt ? Modifier::Alt : modifierOfDigit(rest[0]);
                return extendedEvent(cursorKeyScan(key, m));
            }
        }
    }
    for (const auto& k : kNamedKeys)
        if (name == k.name) return deliverEvent(k.ch, k.scan);
    return kPressOnlyEvent;
}

// Alt with a letter, digit, minus or equals: the key's PC scan code.
KeyEvent altCharacter(char32_t c) {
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
    if (c < 127) return deliverEvent(static_cast<int>(c), 0);
    for (int code = 128; code < 256; ++code)
        if (cp437ToUnicode(static_cast<std::uint8_t>(code)) == c) return deliverEvent(code, 0);
    return kPressOnlyEvent;
}

// The index of the last input of an escape sequence whose introducer ('['
// or 'O', after Esc) stands at start: CSI takes parameter and intermediate
// bytes up to a final byte, SS3 one character.
std::size_t endOfEscapeSequence(const std::vector<TerminalInput>& inputs, std::size_t start) {
    if (inputs[start].character == U'O') return start + 1;
    std::size_t i = start + 1;
    while (i + 1 < inputs.size() && inputs[i].keyName.empty() && inputs[i].character >= 0x20 &&
           inputs[i].character <= 0x3F)
        ++i;
    return i;
}

}  // namespace

std::vector<KeyEvent> decodeTerminalInput(const std::vector<TerminalInput>& inputs) {
    std::vector<KeyEvent> events;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const TerminalInput& in = inputs[i];
        const bool escape = in.keyName.empty() && in.character == 27;
        if (escape && i + 1 < inputs.size()) {
            const TerminalInput& next = inputs[i + 1];
            if (!next.keyName.empty() && next.keyName != "KEY_RESIZE") {
                events.push_back(decodeKeyName(next.keyName, Modifier::Alt));
                ++i;
                continue;
            }
            if ((next.character == U'[' || next.character == U'O') && i + 2 < inputs.size()) {
                // An escape sequence the terminfo entry does not have: one
                // key press, never a row of characters.
                i = endOfEscapeSequence(inputs, i + 1);
                events.push_back(kPressOnlyEvent);
                continue;
            }
            if (next.character > 32 && next.character != 127) {
                events.push_back(altCharacter(next.character));
                ++i;
                continue;
            }
        }
        events.push_back(in.keyName.empty() ? decodeCharacter(in.character)
                                            : decodeKeyName(in.keyName, Modifier::None));
    }
    return events;
}

}  // namespace zel
