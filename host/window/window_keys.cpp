/*
 * Turns SDL's key-down and text events into the console's key events. A key with a scan code or a
 * control meaning is decoded on key-down; plain characters are left to the text event that
 * follows. The flag beside each decoded key tells the caller to drop that text, or one press would
 * count twice. Nothing is remembered here: the caller carries the flag from one event to the next.
 */
#include "host/window/window_keys.h"

#include <array>

#include "console/cp437.h"
#include "console/key_codes.h"
#include "console/keyboard.h"

namespace zel {
namespace {

// The cursor block, and the keypad's keys that are the cursor keys without
// Num Lock, in the keyboard core's order.
constexpr std::array<SDL_Keycode, kCursorKeyCount> kCursorKeys{SDLK_HOME,   SDLK_UP,    SDLK_PAGEUP, SDLK_LEFT,
                                                               SDLK_RIGHT,  SDLK_END,   SDLK_DOWN,   SDLK_PAGEDOWN,
                                                               SDLK_INSERT, SDLK_DELETE};
// Parallel to kCursorKeys: one index serves both tables, so entry 0 is Home and keypad 7 alike.
constexpr std::array<SDL_Keycode, kCursorKeyCount> kKeypadCursorKeys{
    SDLK_KP_7, SDLK_KP_8, SDLK_KP_9, SDLK_KP_4, SDLK_KP_6, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_0, SDLK_KP_PERIOD};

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
    // Scan 0 stands for no Alt code; the key then counts as a bare press.
    return scan != 0 ? extendedEvent(scan) : kPressOnlyEvent;
}

bool printable(SDL_Keycode key) { return key >= 32 && key < 127; }

}  // namespace

bool isFullScreenKey(SDL_Keycode key, std::uint16_t mod) {
    return (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT) != 0 && (mod & KMOD_CTRL) == 0;
}

WindowKeyDown decodeWindowKeyDown(SDL_Keycode key, std::uint16_t mod, bool repeat) {
    const Modifier held = heldModifier((mod & KMOD_ALT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0);
    if (isModifierKey(key)) return {repeat ? kIgnoreEvent : kPressOnlyEvent, false};
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return {deliverEvent(13, scan::kEnter), true};
        case SDLK_BACKSPACE: return {deliverEvent(8, scan::kBackspace), true};
        case SDLK_ESCAPE: return {deliverEvent(27, scan::kEsc), true};
        case SDLK_TAB: return {tabEvent(held), true};
        default: break;
    }
    // SDL numbers F1 to F12 consecutively, so F3 gives 3.
    if (key >= SDLK_F1 && key <= SDLK_F12) return {extendedEvent(functionKeyScan(key - SDLK_F1 + 1, held)), true};
    const bool numLock = (mod & KMOD_NUM) != 0;
    for (int i = 0; i < kCursorKeyCount; ++i)
        if (key == kCursorKeys[i] || (key == kKeypadCursorKeys[i] && !numLock))
            return {extendedEvent(cursorKeyScan(cursorKeyAt(i), held)), true};
    if (key == SDLK_KP_5 && !numLock) return {extendedEvent(scan::kKeypadCentre), true};
    if (printable(key)) {
        // Left Alt is tested first, so it wins over Ctrl. Right Alt, even with Ctrl, falls through
        // to the text event, since many layouts type characters with it.
        if (mod & KMOD_LALT) return {altKey(key), true};
        if ((mod & KMOD_CTRL) && !(mod & KMOD_RALT)) {
            if (key >= SDLK_a && key <= SDLK_z) {
                // Ctrl+A gives 1 and Ctrl+Z 26; Ctrl+C, 3, becomes the emergency event instead of
                // a character.
                const int control = key - SDLK_a + 1;
                if (control == 3) return {kEmergencyEvent, true};
                return {deliverEvent(control, 0), true};
            }
            return {kPressOnlyEvent, true};
        }
        return {kIgnoreEvent, false};  // its text input delivers it
    }
    // Keypad keys with Num Lock on type their character as text.
    if (key >= SDLK_KP_DIVIDE && key <= SDLK_KP_PERIOD) return {kIgnoreEvent, false};
    return {kPressOnlyEvent, false};
}

std::vector<KeyEvent> decodeWindowText(std::string_view utf8) {
    std::vector<KeyEvent> events;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the length: 0xC3 starts a pair. A stray byte counts as
        // one, so the loop still advances.
        std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 1;
        len = std::min(len, utf8.size() - i);
        const std::string_view one = utf8.substr(i, len);
        i += len;
        const std::string code = cp437(one);
        if (code.size() != 1) continue;
        const auto c = static_cast<unsigned char>(code[0]);
        // A '?' that was not typed as one marks a character the code page lacks.
        if (c == '?' && one != "?") {
            events.push_back(kPressOnlyEvent);  // no code page 437 character
        } else if (c >= 32 && c != 127) {
            events.push_back(deliverEvent(c, c == ' ' ? scan::kSpace : 0));
        }
    }
    return events;
}

}  // namespace zel
