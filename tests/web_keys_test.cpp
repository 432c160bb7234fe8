// The browser's keys as PC key presses: what the page hands the console for
// a KeyboardEvent's code, key and modifiers.
#include <gtest/gtest.h>

#include "web/web_keys.h"

namespace zel {
namespace {

struct Case {
    const char* code;
    const char* key;
    unsigned mods;
    WebKeyAction action;
    int ch;
    int scan;
};

constexpr auto D = WebKeyAction::Deliver;
constexpr auto P = WebKeyAction::PressOnly;
constexpr auto I = WebKeyAction::Ignore;

TEST(WebKeys, AsTheWindowMapsThem) {
    const Case cases[] = {
        // Keys without a character, by their place.
        {"Enter", "Enter", 0, D, 13, 28},
        {"NumpadEnter", "Enter", 0, D, 13, 28},
        {"Backspace", "Backspace", 0, D, 8, 14},
        {"Escape", "Escape", 0, D, 27, 1},
        {"Tab", "Tab", 0, D, 9, 15},
        {"Tab", "Tab", kWebShift, D, 0, 15},
        // Function keys, plain and with Shift, Ctrl, Alt; F11 and F12.
        {"F1", "F1", 0, D, 0, 59},
        {"F2", "F2", 0, D, 0, 60},
        {"F5", "F5", 0, D, 0, 63},
        {"F10", "F10", 0, D, 0, 68},
        {"F1", "F1", kWebShift, D, 0, 84},
        {"F1", "F1", kWebCtrl, D, 0, 94},
        {"F1", "F1", kWebAlt, D, 0, 104},
        {"F11", "F11", 0, D, 0, 133},
        {"F12", "F12", 0, D, 0, 134},
        {"F12", "F12", kWebAlt, D, 0, 140},
        {"F13", "F13", 0, P, 0, 0},
        // A Chromebook's top row as the PC's function row, modifiers too.
        {"BrowserBack", "BrowserBack", 0, D, 0, 59},
        {"BrowserForward", "BrowserForward", 0, D, 0, 60},
        {"BrowserRefresh", "BrowserRefresh", 0, D, 0, 61},
        {"ShowAllWindows", "LaunchApplication1", 0, D, 0, 63},
        {"LaunchApp1", "LaunchApplication1", 0, D, 0, 63},
        {"AudioVolumeUp", "AudioVolumeUp", 0, D, 0, 68},
        {"BrowserBack", "BrowserBack", kWebShift, D, 0, 84},
        // The cursor block; Shift gives the plain key.
        {"ArrowUp", "ArrowUp", 0, D, 0, 72},
        {"ArrowRight", "ArrowRight", kWebShift, D, 0, 77},
        {"ArrowLeft", "ArrowLeft", kWebCtrl, D, 0, 115},
        {"Home", "Home", kWebAlt, D, 0, 151},
        {"Delete", "Delete", 0, D, 0, 83},
        // The keypad: its digits with Num Lock on, the cursor keys without.
        {"Numpad8", "8", 0, D, '8', 0},
        {"Numpad8", "ArrowUp", 0, D, 0, 72},
        {"Numpad5", "Clear", 0, D, 0, 76},
        {"NumpadDecimal", "Delete", 0, D, 0, 83},
        // Characters by what they type (the layout's), in code page 437.
        {"KeyA", "a", 0, D, 'a', 0},
        {"KeyQ", "a", 0, D, 'a', 0},  // an AZERTY keyboard
        {"KeyA", "A", kWebShift, D, 'A', 0},
        {"Space", " ", 0, D, ' ', 57},
        {"Digit1", "1", 0, D, '1', 0},
        {"Digit2", "\xC3\xA9", 0, D, 0x82, 0},          // é
        {"IntlBackslash", "\xE2\x82\xAC", 0, P, 0, 0},  // € has no code
        {"KeyE", "Dead", 0, I, 0, 0},
        // Ctrl with a letter: its control character, Ctrl+C too.
        {"KeyC", "c", kWebCtrl, D, 3, 0},
        {"KeyZ", "z", kWebCtrl | kWebShift, D, 26, 0},
        {"Digit1", "1", kWebCtrl, P, 0, 0},
        // Alt with a letter or digit: 0 and the key's scan code.
        {"KeyX", "x", kWebAlt, D, 0, 45},
        {"Digit1", "1", kWebAlt, D, 0, 120},
        {"Digit0", "0", kWebAlt, D, 0, 129},
        // AltGr types its character.
        {"KeyQ", "@", kWebCtrl | kWebAlt, D, '@', 0},
        {"KeyE", "\xE2\x82\xAC", kWebAltGraph, P, 0, 0},
        // Modifiers alone count as a press, but not while they repeat.
        {"ShiftLeft", "Shift", kWebShift, P, 0, 0},
        {"ShiftLeft", "Shift", kWebShift | kWebRepeat, I, 0, 0},
        {"CapsLock", "CapsLock", 0, P, 0, 0},
        // The system's own key combinations stay the browser's.
        {"KeyR", "r", kWebMeta, I, 0, 0},
        {"MetaLeft", "Meta", kWebMeta, I, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.key + " mods " + std::to_string(c.mods));
        const WebKey k = decodeWebKey(c.code, c.key, c.mods);
        EXPECT_EQ(k.action, c.action);
        if (c.action == D) {
            EXPECT_EQ(k.press.ch, c.ch);
            EXPECT_EQ(k.press.scan, c.scan);
        }
    }
}

}  // namespace
}  // namespace zel
