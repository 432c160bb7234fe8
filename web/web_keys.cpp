#include "web/web_keys.h"

#include <array>

#include "console/cp437.h"
#include "console/key_codes.h"
#include "console/keyboard.h"

namespace zel {
namespace {

WebKey deliver(KeyPress key) { return WebKey{WebKeyAction::Deliver, key}; }
WebKey deliver(int ch, int scan) { return deliver(keyPress(ch, scan)); }
WebKey extended(int scan) { return deliver(extendedKey(scan)); }
constexpr WebKey kPressOnly{WebKeyAction::PressOnly, {}};
constexpr WebKey kIgnore{WebKeyAction::Ignore, {}};

// The cursor block by `code`, and the keypad's keys by the cursor key they
// type with Num Lock off (`key`), in the keyboard core's order.
constexpr std::array<std::string_view, kCursorKeyCount> kCursorKeys{
    "Home", "ArrowUp", "PageUp", "ArrowLeft", "ArrowRight", "End", "ArrowDown", "PageDown", "Insert", "Delete"};

// A Chromebook's top row, where the browser reports its keys by what they
// do: each stands for the function key in its place on a PC's row.
int topRowFunctionKey(std::string_view code) {
    struct TopRowKey {
        std::string_view code;
        int f;
    };
    static constexpr std::array<TopRowKey, 11> kTopRow{{
        {"BrowserBack", 1},
        {"BrowserForward", 2},
        {"BrowserRefresh", 3},
        {"ZoomToggle", 4},
        {"ShowAllWindows", 5},
        {"LaunchApp1", 5},
        {"BrightnessDown", 6},
        {"BrightnessUp", 7},
        {"AudioVolumeMute", 8},
        {"AudioVolumeDown", 9},
        {"AudioVolumeUp", 10},
    }};
    for (const auto& k : kTopRow)
        if (code == k.code) return k.f;
    return 0;
}

bool isModifierKey(std::string_view code) {
    static constexpr std::array<std::string_view, 13> kModifiers{
        "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft",     "AltRight", "MetaLeft",
        "MetaRight", "CapsLock",   "NumLock",     "ScrollLock",   "ContextMenu", "Fn"};
    for (auto m : kModifiers)
        if (code == m) return true;
    return false;
}

// Alt with a letter, digit, minus or equals, by the key's place: its PC scan code.
WebKey altKey(std::string_view code) {
    char c = 0;
    if (code.size() == 4 && code.starts_with("Key")) c = code[3];
    if (code.size() == 6 && code.starts_with("Digit")) c = code[5];
    if (code == "Minus") c = '-';
    if (code == "Equal") c = '=';
    const int scan = altScan(c);
    return scan != 0 ? extended(scan) : kPressOnly;
}

// One character typed: `key` holds exactly one code point.
bool oneCharacter(std::string_view key) {
    if (key.empty()) return false;
    const auto b0 = static_cast<unsigned char>(key[0]);
    const std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    return len == key.size();
}

WebKey typed(std::string_view key) {
    const std::string code = cp437(key);
    if (code.size() != 1) return kPressOnly;
    const auto c = static_cast<unsigned char>(code[0]);
    if (c == '?' && key != "?") return kPressOnly;  // no code page 437 character
    if (c < 32 || c == 127) return kPressOnly;
    return deliver(c, c == ' ' ? scan::kSpace : 0);
}

}  // namespace

WebKey decodeWebKey(std::string_view code, std::string_view key, unsigned mods) {
    const bool repeat = (mods & kWebRepeat) != 0;
    if (mods & kWebMeta) return kIgnore;
    if (isModifierKey(code) || key == "AltGraph") return repeat ? kIgnore : kPressOnly;
    // AltGr arrives as Ctrl and Alt together on some systems: it types.
    const bool altGraph = (mods & kWebAltGraph) != 0 || ((mods & kWebCtrl) && (mods & kWebAlt));
    const Modifier held = altGraph
                              ? Modifier::None
                              : heldModifier((mods & kWebAlt) != 0, (mods & kWebCtrl) != 0, (mods & kWebShift) != 0);
    if (code == "Enter" || code == "NumpadEnter") return deliver(13, scan::kEnter);
    if (code == "Backspace") return deliver(8, scan::kBackspace);
    if (code == "Escape") return deliver(27, scan::kEsc);
    if (code == "Tab") return deliver(tabEvent(held).key);
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        int n = 0;
        for (char d : code.substr(1)) n = d >= '0' && d <= '9' ? n * 10 + (d - '0') : -100;
        if (n >= 1 && n <= 12) return extended(functionKeyScan(n, held));
    }
    if (const int f = topRowFunctionKey(code); f != 0) return extended(functionKeyScan(f, held));
    const bool keypad = code.starts_with("Numpad");
    for (int i = 0; i < kCursorKeyCount; ++i)
        if ((keypad ? key : code) == kCursorKeys[i]) return extended(cursorKeyScan(cursorKeyAt(i), held));
    if (keypad && key == "Clear") return extended(scan::kKeypadCentre);         // the keypad's 5 without Num Lock
    if (key == "Dead" || key == "Process" || key == "Compose") return kIgnore;  // the character follows
    if (held == Modifier::Alt) return altKey(code);
    if (held == Modifier::Ctrl) {
        // The letter as the layout types it, else the key's place.
        if (key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z')))
            return deliver((key[0] | 0x20) - 'a' + 1, 0);
        if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
            return deliver(code[3] - 'A' + 1, 0);
        return kPressOnly;
    }
    if (oneCharacter(key)) return typed(key);
    return kPressOnly;
}

}  // namespace zel
