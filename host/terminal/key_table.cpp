#include "host/terminal/key_table.h"

#include <array>
#include <string_view>
#include <utility>

namespace zel {
namespace {

using C = CursorKey;
using K = TerminalKey;
constexpr KeyModifiers kShift{true, false, false};
constexpr KeyModifiers kCtrl{false, false, true};

// The stems of terminfo's extended names of the cursor block, in the
// keyboard core's order: the stem and a modifier digit name the key with
// Shift, Alt or Ctrl held ("kLFT5": Ctrl+Left).
constexpr std::array<std::string_view, kCursorKeyCount> kCursorKeyStems{"kHOM", "kUP", "kPRV", "kLFT", "kRIT",
                                                                        "kEND", "kDN", "kNXT", "kIC",  "kDC"};

// Terminfo counts the function keys with modifiers on from F13, twelve a
// modifier: Shift, Ctrl, Ctrl+Shift, Alt.
constexpr std::array<KeyModifiers, 5> kFunctionKeyGroups{KeyModifiers{}, kShift, kCtrl, KeyModifiers{true, false, true},
                                                         KeyModifiers{false, true, false}};

const std::string kEsc = "\x1b";
const std::string kCsi = "\x1b[";
const std::string kSs3 = "\x1bO";

// The cursor keys by the final letter of ESC [ x and ESC O x.
constexpr std::pair<char, CursorKey> kCursorLetters[] = {{'A', C::Up},   {'B', C::Down}, {'C', C::Right},
                                                         {'D', C::Left}, {'H', C::Home}, {'F', C::End}};
// The cursor block as ESC [ n ~ (VT220, PuTTY, the Linux console; 7 and 8
// are rxvt's Home and End).
constexpr std::pair<int, CursorKey> kCursorTildes[] = {{1, C::Home}, {2, C::Ins},  {3, C::Del},  {4, C::End},
                                                       {5, C::PgUp}, {6, C::PgDn}, {7, C::Home}, {8, C::End}};
// F1-F12 as ESC [ n ~ (F1-F4 as PuTTY and rxvt send them).
constexpr std::array<int, 12> kFunctionTildes{11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};

void addCursorKeys(std::vector<KeySequence>& keys) {
    for (const auto& [letter, key] : kCursorLetters) {
        // Both cursor-key modes, and xterm's modifier parameters.
        keys.push_back({kCsi + letter, K::cursorKey(key)});
        keys.push_back({kSs3 + letter, K::cursorKey(key)});
        for (int m = 2; m <= 8; ++m)
            keys.push_back({kCsi + "1;" + std::to_string(m) + letter, K::cursorKey(key, modifiersOfParameter(m))});
    }
    // rxvt: ESC O a-d with Ctrl, ESC [ a-d with Shift.
    for (const auto& [letter, key] : kCursorLetters) {
        if (letter > 'D') continue;
        const char lower = static_cast<char>(letter - 'A' + 'a');
        keys.push_back({kSs3 + lower, K::cursorKey(key, kCtrl)});
        keys.push_back({kCsi + lower, K::cursorKey(key, kShift)});
    }
    for (const auto& [n, key] : kCursorTildes) {
        const std::string number = kCsi + std::to_string(n);
        keys.push_back({number + '~', K::cursorKey(key)});
        keys.push_back({number + '^', K::cursorKey(key, kCtrl)});  // rxvt
        keys.push_back({number + '$', K::cursorKey(key, kShift)});
        for (int m = 2; m <= 8; ++m)
            keys.push_back({number + ';' + std::to_string(m) + '~', K::cursorKey(key, modifiersOfParameter(m))});
    }
}

void addFunctionKeys(std::vector<KeySequence>& keys) {
    for (int n = 1; n <= 12; ++n) {
        const std::string number = kCsi + std::to_string(kFunctionTildes[static_cast<std::size_t>(n - 1)]);
        keys.push_back({number + '~', K::functionKey(n)});
        keys.push_back({number + '^', K::functionKey(n, kCtrl)});  // rxvt
        for (int m = 2; m <= 8; ++m)
            keys.push_back({number + ';' + std::to_string(m) + '~', K::functionKey(n, modifiersOfParameter(m))});
    }
    for (int n = 1; n <= 4; ++n) {
        const char letter = static_cast<char>('P' + n - 1);
        keys.push_back({kSs3 + letter, K::functionKey(n)});  // VT100, xterm
        for (int m = 2; m <= 8; ++m)
            keys.push_back({kCsi + "1;" + std::to_string(m) + letter, K::functionKey(n, modifiersOfParameter(m))});
    }
    for (int n = 1; n <= 5; ++n) keys.push_back({kCsi + '[' + static_cast<char>('A' + n - 1), K::functionKey(n)});
    // SCO: F2-F12 as ESC [ N-X.
    for (int n = 2; n <= 12; ++n) keys.push_back({kCsi + static_cast<char>('M' + n - 1), K::functionKey(n)});
    // PuTTY's VT100+: F5-F12 as ESC O T-Z and ESC O [.
    for (int n = 5; n <= 12; ++n) keys.push_back({kSs3 + static_cast<char>('T' + n - 5), K::functionKey(n)});
}

}  // namespace

std::vector<KeyCapability> keyCapabilities() {
    std::vector<KeyCapability> caps = {
        {"khome", K::cursorKey(C::Home)},
        {"kcuu1", K::cursorKey(C::Up)},
        {"kpp", K::cursorKey(C::PgUp)},
        {"kcub1", K::cursorKey(C::Left)},
        {"kcuf1", K::cursorKey(C::Right)},
        {"kend", K::cursorKey(C::End)},
        {"kcud1", K::cursorKey(C::Down)},
        {"knp", K::cursorKey(C::PgDn)},
        {"kich1", K::cursorKey(C::Ins)},
        {"kdch1", K::cursorKey(C::Del)},
        {"kent", K::namedKey(NamedKey::Enter)},
        {"kbs", K::namedKey(NamedKey::Backspace)},
        {"kcbt", K::namedKey(NamedKey::BackTab)},
        {"ka1", K::cursorKey(C::Home)},  // the keypad's corners and centre
        {"ka3", K::cursorKey(C::PgUp)},
        {"kb2", K::namedKey(NamedKey::KeypadCentre)},
        {"kc1", K::cursorKey(C::End)},
        {"kc3", K::cursorKey(C::PgDn)},
        {"kri", K::cursorKey(C::Up, kShift)},  // scroll back: Shift+Up
        {"kind", K::cursorKey(C::Down, kShift)},
    };
    for (int i = 0; i < kCursorKeyCount; ++i) {
        const std::string stem(kCursorKeyStems[static_cast<std::size_t>(i)]);
        const CursorKey key = cursorKeyAt(i);
        caps.push_back({stem, K::cursorKey(key, kShift)});  // kLFT: Shift+Left
        for (int m = 2; m <= 8; ++m)
            caps.push_back({stem + std::to_string(m), K::cursorKey(key, modifiersOfParameter(m))});
    }
    for (int n = 1; n <= 60; ++n)
        caps.push_back({"kf" + std::to_string(n),
                        K::functionKey((n - 1) % 12 + 1, kFunctionKeyGroups[static_cast<std::size_t>((n - 1) / 12)])});
    return caps;
}

std::vector<KeySequence> withCommonKeys(std::vector<KeySequence> entryKeys) {
    // An entry's keypad corners as the application keypad sends them
    // (ESC O p-y, xterm's and PuTTY's ka1-kc3) are the keypad's digits
    // here: a terminal sends them only in that mode, where the keys type
    // digits.
    const auto applicationKeypad = [](const std::string& b) {
        return b.size() == 3 && b[0] == '\x1b' && b[1] == 'O' && ((b[2] >= 'p' && b[2] <= 'y') || b[2] == 'n');
    };
    std::vector<KeySequence> keys;
    for (KeySequence& k : entryKeys)
        if (k.bytes.size() > 1 && !applicationKeypad(k.bytes)) keys.push_back(std::move(k));
    // The other cursor-key mode's form of the entry's own cursor keys is
    // the key with Ctrl: PuTTY swaps the two forms when Ctrl is held.
    const std::size_t entryCount = keys.size();
    for (std::size_t i = 0; i < entryCount; ++i) {
        const KeySequence& k = keys[i];
        if (k.key.kind != TerminalKey::Kind::Cursor || k.key.held != KeyModifiers{} || k.bytes.size() != 3 ||
            k.bytes[0] != '\x1b' || (k.bytes[1] != '[' && k.bytes[1] != 'O'))
            continue;
        std::string other = k.bytes;
        other[1] = other[1] == '[' ? 'O' : '[';
        keys.push_back({std::move(other), K::cursorKey(k.key.cursor, kCtrl)});
    }
    addCursorKeys(keys);
    addFunctionKeys(keys);
    for (const char intro : {'[', 'O'}) keys.push_back({kEsc + intro + 'E', K::namedKey(NamedKey::KeypadCentre)});
    keys.push_back({kCsi + 'G', K::namedKey(NamedKey::KeypadCentre)});  // the Linux console's
    keys.push_back({kSs3 + 'M', K::namedKey(NamedKey::Enter)});         // the keypad's Enter
    // The keypad's digits and signs in the application keypad mode that
    // keypad transmit switches on in PuTTY and the VT100 family: ESC O p-y
    // are 0-9, n the point, j k m o the signs.
    for (char d = '0'; d <= '9'; ++d) keys.push_back({kSs3 + static_cast<char>('p' + (d - '0')), K::ch(d)});
    for (const auto& [letter, c] : {std::pair{'n', '.'}, {'j', '*'}, {'k', '+'}, {'m', '-'}, {'o', '/'}})
        keys.push_back({kSs3 + letter, K::ch(static_cast<char32_t>(c))});
    keys.push_back({kCsi + 'Z', K::namedKey(NamedKey::BackTab)});
    return keys;
}

}  // namespace zel
