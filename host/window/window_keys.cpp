#include "host/window/window_keys.h"

#include <array>

#include "console/cp437.h"
#include "console/key_codes.h"

namespace zel {
namespace {

KeyEvent deliver(int ch, int scan) {
    return KeyEvent{KeyAction::Deliver, KeyPress{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)}};
}
KeyEvent extended(int scan) { return deliver(0, scan); }
constexpr KeyEvent kPressOnly{KeyAction::PressOnly, {}};
constexpr KeyEvent kIgnore{KeyAction::Ignore, {}};

// Alt before Ctrl before Shift, as the PC's keyboard gives them.
Modifier heldModifier(std::uint16_t mod) {
    if (mod & KMOD_ALT) return Modifier::Alt;
    if (mod & KMOD_CTRL) return Modifier::Ctrl;
    if (mod & KMOD_SHIFT) return Modifier::Shift;
    return Modifier::None;
}

// The cursor block and the keypad's keys without Num Lock: PC scan codes
// plain, with Ctrl and with Alt.
struct CursorKey {
    SDL_Keycode key;
    SDL_Keycode keypad;
    int plain;
    int ctrl;
    int alt;
};
constexpr std::array<CursorKey, 10> kCursorKeys{{
    {SDLK_HOME, SDLK_KP_7, scan::kHome, 119, 151},
    {SDLK_UP, SDLK_KP_8, scan::kUp, 141, 152},
    {SDLK_PAGEUP, SDLK_KP_9, scan::kPgUp, 132, 153},
    {SDLK_LEFT, SDLK_KP_4, scan::kLeft, 115, 155},
    {SDLK_RIGHT, SDLK_KP_6, scan::kRight, 116, 157},
    {SDLK_END, SDLK_KP_1, scan::kEnd, 117, 159},
    {SDLK_DOWN, SDLK_KP_2, scan::kDown, 145, 160},
    {SDLK_PAGEDOWN, SDLK_KP_3, scan::kPgDn, 118, 161},
    {SDLK_INSERT, SDLK_KP_0, scan::kIns, 146, 162},
    {SDLK_DELETE, SDLK_KP_PERIOD, scan::kDel, 147, 163},
}};

bool isModifierKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
        case SDLK_MODE:
        case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR:
        case SDLK_SCROLLLOCK: return true;
        default: return false;
    }
}

// Left Alt with a letter, digit, minus or equals: the key's PC scan code.
KeyEvent altKey(SDL_Keycode key) {
    // SDL's key codes of these keys are their (lower-case) characters.
    const int scan = key > 0 && key < 128 ? altScan(static_cast<char>(key)) : 0;
    return scan != 0 ? extended(scan) : kPressOnly;
}

bool printable(SDL_Keycode key) { return key >= 32 && key < 127; }

}  // namespace

bool isFullScreenKey(SDL_Keycode key, std::uint16_t mod) {
    return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0 && (mod & KMOD_CTRL) == 0;
}

WindowKeyDown decodeWindowKeyDown(SDL_Keycode key, std::uint16_t mod, bool repeat) {
    const Modifier held = heldModifier(mod);
    if (isModifierKey(key)) return {repeat ? kIgnore : kPressOnly, false};
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return {deliver(13, scan::kEnter), true};
        case SDLK_BACKSPACE: return {deliver(8, scan::kBackspace), true};
        case SDLK_ESCAPE: return {deliver(27, scan::kEsc), true};
        case SDLK_TAB: return {held == Modifier::Shift ? extended(scan::kTab) : deliver(9, scan::kTab), true};
        default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) return {extended(functionKeyScan(key - SDLK_F1 + 1, held)), true};
    const bool numLock = (mod & KMOD_NUM) != 0;
    for (const auto& k : kCursorKeys) {
        if (key == k.key || (key == k.keypad && !numLock)) {
            const int scan = held == Modifier::Ctrl ? k.ctrl : held == Modifier::Alt ? k.alt : k.plain;
            return {extended(scan), true};
        }
    }
    if (key == SDLK_KP_5 && !numLock) return {extended(76), true};
    if (printable(key)) {
        if (mod & KMOD_LALT) return {altKey(key), true};
        if ((mod & KMOD_CTRL) && !(mod & KMOD_RALT)) {
            if (key >= SDLK_a && key <= SDLK_z) {
                const int control = key - SDLK_a + 1;
                if (control == 3) return {KeyEvent{KeyAction::Emergency, {}}, true};
                return {deliver(control, 0), true};
            }
            return {kPressOnly, true};
        }
        return {kIgnore, false};  // its text input delivers it
    }
    // Keypad keys with Num Lock on type their character as text.
    if (key >= SDLK_KP_DIVIDE && key <= SDLK_KP_PERIOD) return {kIgnore, false};
    return {kPressOnly, false};
}

std::vector<KeyEvent> decodeWindowText(std::string_view utf8) {
    std::vector<KeyEvent> events;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 1;
        len = std::min(len, utf8.size() - i);
        const std::string_view one = utf8.substr(i, len);
        i += len;
        const std::string code = cp437(one);
        if (code.size() != 1) continue;
        const auto c = static_cast<unsigned char>(code[0]);
        if (c == '?' && one != "?") {
            events.push_back(kPressOnly);  // no code page 437 character
        } else if (c >= 32 && c != 127) {
            events.push_back(deliver(c, c == ' ' ? scan::kSpace : 0));
        }
    }
    return events;
}

}  // namespace zel
