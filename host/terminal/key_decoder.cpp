#include "host/terminal/key_decoder.h"

#include <array>
#include <charconv>

#include "console/cp437.h"
#include "console/key_codes.h"

namespace zel {
namespace {

KeyEvent deliver(int ch, int scan) {
    return KeyEvent{KeyAction::Deliver, KeyPress{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)}};
}
KeyEvent extended(int scan) { return deliver(0, scan); }
KeyEvent pressOnly() { return KeyEvent{KeyAction::PressOnly, {}}; }

// The cursor block: terminal library names, extended name stems, and PC
// scan codes plain, with Ctrl and with Alt (Shift gives the plain key).
struct CursorKey {
    std::string_view name;
    std::string_view stem;
    int plain;
    int ctrl;
    int alt;
};
constexpr std::array<CursorKey, 10> kCursorKeys{{
    {"KEY_HOME", "kHOM", scan::kHome, 119, 151},
    {"KEY_UP", "kUP", scan::kUp, 141, 152},
    {"KEY_PPAGE", "kPRV", scan::kPgUp, 132, 153},
    {"KEY_LEFT", "kLFT", scan::kLeft, 115, 155},
    {"KEY_RIGHT", "kRIT", scan::kRight, 116, 157},
    {"KEY_END", "kEND", scan::kEnd, 117, 159},
    {"KEY_DOWN", "kDN", scan::kDown, 145, 160},
    {"KEY_NPAGE", "kNXT", scan::kPgDn, 118, 161},
    {"KEY_IC", "kIC", scan::kIns, 146, 162},
    {"KEY_DC", "kDC", scan::kDel, 147, 163},
}};

int cursorScan(const CursorKey& k, Modifier m) {
    return m == Modifier::Ctrl ? k.ctrl : m == Modifier::Alt ? k.alt : k.plain;
}

// Other names the library gives keys: the keypad, the shifted cursor keys.
struct NamedKey {
    std::string_view name;
    int ch;
    int scan;
};
constexpr std::array<NamedKey, 18> kNamedKeys{{
    {"KEY_ENTER", 13, 28},
    {"KEY_BACKSPACE", 8, 14},
    {"KEY_BTAB", 0, 15},  // Shift+Tab
    {"KEY_A1", 0, 71},    // keypad Home
    {"KEY_A3", 0, 73},    // keypad PgUp
    {"KEY_B2", 0, 76},    // keypad centre
    {"KEY_C1", 0, 79},    // keypad End
    {"KEY_C3", 0, 81},    // keypad PgDn
    {"KEY_SLEFT", 0, 75},
    {"KEY_SRIGHT", 0, 77},
    {"KEY_SR", 0, 72},  // Shift+Up
    {"KEY_SF", 0, 80},  // Shift+Down
    {"KEY_SHOME", 0, 71},
    {"KEY_SEND", 0, 79},
    {"KEY_SPREVIOUS", 0, 73},
    {"KEY_SNEXT", 0, 81},
    {"KEY_SIC", 0, 82},
    {"KEY_SDC", 0, 83},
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
        if (r.ec != std::errc{} || n < 1 || n > 60) return pressOnly();
        // The library numbers F13-F24 Shift+F1-F12, F25-F36 Ctrl, F37-F48
        // Ctrl+Shift, F49-F60 Alt.
        static constexpr Modifier kGroups[5] = {Modifier::None, Modifier::Shift, Modifier::Ctrl, Modifier::Ctrl,
                                                Modifier::Alt};
        Modifier m = kGroups[(n - 1) / 12];
        if (held == Modifier::Alt) m = Modifier::Alt;
        return extended(functionKeyScan((n - 1) % 12 + 1, m));
    }
    for (const auto& k : kCursorKeys) {
        if (name == k.name) return extended(cursorScan(k, held));
        if (name.starts_with(k.stem)) {
            const auto rest = name.substr(k.stem.size());
            if (rest.empty()) return extended(cursorScan(k, held));  // kUP, kDN: Shift
            if (rest.size() == 1 && rest[0] >= '2' && rest[0] <= '8') {
                const Modifier m = held == Modifier::Alt ? Modifier::Alt : modifierOfDigit(rest[0]);
                return extended(cursorScan(k, m));
            }
        }
    }
    for (const auto& k : kNamedKeys)
        if (name == k.name) return deliver(k.ch, k.scan);
    return pressOnly();
}

// Alt with a letter, digit, minus or equals: the key's PC scan code.
KeyEvent altCharacter(char32_t c) {
    const int scan = c < 128 ? altScan(static_cast<char>(c)) : 0;
    return scan != 0 ? extended(scan) : pressOnly();
}

KeyEvent decodeCharacter(char32_t c) {
    switch (c) {
        case 3: return KeyEvent{KeyAction::Emergency, {}};
        case 13:
        case 10: return deliver(13, scan::kEnter);
        case 8:
        case 127: return deliver(8, scan::kBackspace);
        case 27: return deliver(27, scan::kEsc);
        case 9: return deliver(9, scan::kTab);
        case 32: return deliver(32, scan::kSpace);
        case 0: return extended(3);  // Ctrl+@
        default: break;
    }
    if (c < 127) return deliver(static_cast<int>(c), 0);
    for (int code = 128; code < 256; ++code)
        if (cp437ToUnicode(static_cast<std::uint8_t>(code)) == c) return deliver(code, 0);
    return pressOnly();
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
                // An escape sequence the terminal library did not know: one
                // key press, never a row of characters.
                i = endOfEscapeSequence(inputs, i + 1);
                events.push_back(pressOnly());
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
