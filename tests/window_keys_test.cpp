// The window's keys as the console's key presses.
#include <gtest/gtest.h>

#include "host/window/window_keys.h"

#include "tests/key_events.h"

namespace zel {
namespace {

// Keys without a character are expected as character 0 with the PC scan code, so the scan code
// alone tells Up (72) from Down (80).
KeyEvent ext(int scan) { return key(0, scan); }
// Expected for presses that yield neither character nor scan code, such as Shift alone, Ctrl+1 or
// F13.
const KeyEvent kPressOnly{KeyAction::PressOnly, {}};
// Expected where the character comes through decodeWindowText instead, and for the repeats of a
// held modifier.
const KeyEvent kIgnore{KeyAction::Ignore, {}};
const KeyEvent kEmergency{KeyAction::Emergency, {}};

// Failure text with the action and character as numbers, so control characters stay readable:
// Enter ends in "13,28".
std::string describe(const KeyEvent& e) {
    return std::to_string(static_cast<int>(e.action)) + " " + std::to_string(e.key.ch) + "," +
           std::to_string(e.key.scan);
}

// The function key codes are the PC BIOS ones, and each modifier has its own run. F1 to F10 are 59
// to 68 and Shift+F1 starts at 84; Ctrl+F3 is 94 + 2 = 96 and Alt+F4 is 104 + 3 = 107. F11 and F12
// came later and sit apart, at 133 and 134 when plain.
TEST(WindowKeys, KeyDownTable) {
    const std::uint16_t none = KMOD_NONE;
    const struct {
        const char* what;
        SDL_Keycode key;
        // Left and right modifiers are separate SDL bits, and the side can matter: right Alt with
        // q is left to the text path, as AltGr types characters on many layouts, yet right Alt
        // with F11 still gives the Alt code 139. Num Lock decides whether keypad 8 is Up or text.
        std::uint16_t mod;
        KeyEvent expected;
        // False for keys whose character is to arrive as text and for presses such as modifiers or
        // F13. It is true even where Alt+comma or Ctrl+1 gives no key code, so the expected event
        // alone does not determine it.
        bool takesText;
    } cases[] = {
        {"Enter", SDLK_RETURN, none, key(13, 28), true},
        {"keypad Enter", SDLK_KP_ENTER, none, key(13, 28), true},
        {"Backspace", SDLK_BACKSPACE, none, key(8, 14), true},
        {"Esc", SDLK_ESCAPE, none, key(27, 1), true},
        {"Tab", SDLK_TAB, none, key(9, 15), true},
        {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, ext(15), true},
        {"F1", SDLK_F1, none, ext(59), true},
        {"F10", SDLK_F10, none, ext(68), true},
        {"F11", SDLK_F11, none, ext(133), true},
        {"F12", SDLK_F12, none, ext(134), true},
        {"Shift+F1", SDLK_F1, KMOD_RSHIFT, ext(84), true},
        {"Ctrl+F3", SDLK_F3, KMOD_LCTRL, ext(96), true},
        {"Alt+F4", SDLK_F4, KMOD_LALT, ext(107), true},
        {"Shift+F12", SDLK_F12, KMOD_LSHIFT, ext(136), true},
        {"Alt+F11", SDLK_F11, KMOD_RALT, ext(139), true},
        {"Up", SDLK_UP, none, ext(72), true},
        {"Down", SDLK_DOWN, none, ext(80), true},
        {"Left", SDLK_LEFT, none, ext(75), true},
        {"Right", SDLK_RIGHT, none, ext(77), true},
        {"Home", SDLK_HOME, none, ext(71), true},
        {"End", SDLK_END, none, ext(79), true},
        {"PgUp", SDLK_PAGEUP, none, ext(73), true},
        {"PgDn", SDLK_PAGEDOWN, none, ext(81), true},
        {"Ins", SDLK_INSERT, none, ext(82), true},
        {"Del", SDLK_DELETE, none, ext(83), true},
        {"Shift+Left is Left", SDLK_LEFT, KMOD_LSHIFT, ext(75), true},
        {"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, ext(115), true},
        {"Alt+Up", SDLK_UP, KMOD_LALT, ext(152), true},
        {"keypad 8 without Num Lock", SDLK_KP_8, none, ext(72), true},
        {"keypad 5 without Num Lock", SDLK_KP_5, none, ext(76), true},
        {"keypad . without Num Lock", SDLK_KP_PERIOD, none, ext(83), true},
        {"keypad 8 with Num Lock: its text", SDLK_KP_8, KMOD_NUM, kIgnore, false},
        {"keypad + : its text", SDLK_KP_PLUS, none, kIgnore, false},
        {"a: its text", SDLK_a, none, kIgnore, false},
        {"Shift+a: its text", SDLK_a, KMOD_LSHIFT, kIgnore, false},
        {"AltGr+q: its text", SDLK_q, KMOD_RALT, kIgnore, false},
        {"Alt+x", SDLK_x, KMOD_LALT, ext(45), true},
        {"Alt+q", SDLK_q, KMOD_LALT, ext(16), true},
        {"Alt+m", SDLK_m, KMOD_LALT, ext(50), true},
        {"Alt+1", SDLK_1, KMOD_LALT, ext(120), true},
        {"Alt+0", SDLK_0, KMOD_LALT, ext(129), true},
        {"Alt+=", SDLK_EQUALS, KMOD_LALT, ext(131), true},
        {"Alt+comma", SDLK_COMMA, KMOD_LALT, kPressOnly, true},
        {"Ctrl+a", SDLK_a, KMOD_LCTRL, key(1, 0), true},
        {"Ctrl+z", SDLK_z, KMOD_RCTRL, key(26, 0), true},
        {"Ctrl+C: the emergency exit", SDLK_c, KMOD_LCTRL, kEmergency, true},
        {"Ctrl+1", SDLK_1, KMOD_LCTRL, kPressOnly, true},
        {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, kPressOnly, false},
        {"Ctrl alone", SDLK_RCTRL, KMOD_RCTRL, kPressOnly, false},
        {"Alt alone", SDLK_LALT, KMOD_LALT, kPressOnly, false},
        {"Caps Lock", SDLK_CAPSLOCK, none, kPressOnly, false},
        {"a key with no PC counterpart", SDLK_PRINTSCREEN, none, kPressOnly, false},
        {"F13", SDLK_F13, none, kPressOnly, false},
    };
    for (const auto& c : cases) {
        // The last argument marks a repeat from a held key; this table covers first presses.
        const WindowKeyDown got = decodeWindowKeyDown(c.key, c.mod, false);
        EXPECT_EQ(got.event, c.expected) << c.what << ": " << describe(got.event);
        EXPECT_EQ(got.takesText, c.takesText) << c.what;
    }
}

// A held Left or Backspace must give the same event each time, so that holding it keeps working. A
// held Shift is a plain press at first and is then ignored, or it would go on counting as new
// presses.
TEST(WindowKeys, HeldKeysRepeatButModifiersDoNot) {
    EXPECT_EQ(decodeWindowKeyDown(SDLK_LEFT, KMOD_NONE, true).event, ext(75));
    EXPECT_EQ(decodeWindowKeyDown(SDLK_BACKSPACE, KMOD_NONE, true).event, key(8, 14));
    EXPECT_EQ(decodeWindowKeyDown(SDLK_LSHIFT, KMOD_LSHIFT, true).event, kIgnore);
}

// Either Enter key with either Alt counts, and Num Lock or Shift held as well makes no difference,
// since Num Lock is often simply left on. Ctrl is the modifier that rules the combination out.
TEST(WindowKeys, AltEnterIsTheWindowsOwn) {
    EXPECT_TRUE(isFullScreenKey(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(isFullScreenKey(SDLK_RETURN, KMOD_RALT | KMOD_NUM));
    EXPECT_TRUE(isFullScreenKey(SDLK_KP_ENTER, KMOD_LALT | KMOD_LSHIFT));
    EXPECT_FALSE(isFullScreenKey(SDLK_RETURN, KMOD_NONE)) << "Enter alone is the program's";
    EXPECT_FALSE(isFullScreenKey(SDLK_RETURN, KMOD_LCTRL | KMOD_LALT));
    EXPECT_FALSE(isFullScreenKey(SDLK_x, KMOD_LALT)) << "Alt+X is the program's";
}

// The text is UTF-8 and the expected characters are code page 437 codes: é, two bytes in UTF-8, is
// the single key 130. The scan code is 0 except for the space, which carries 57. A character the
// code page lacks gives one press without a key, not a '?', which stays reserved for a typed one.
TEST(WindowKeys, TextAsCodePage437Characters) {
    const struct {
        const char* text;
        // One event per character, in typing order, since one piece of text may hold several;
        // empty text gives none.
        std::vector<KeyEvent> expected;
    } cases[] = {
        {"a", {key('a', 0)}},
        {"Z", {key('Z', 0)}},
        {"7", {key('7', 0)}},
        {" ", {key(32, 57)}},
        {"é", {key(130, 0)}},
        {"£", {key(156, 0)}},
        {"?", {key('?', 0)}},
        {"€", {kPressOnly}},  // no code page 437 character
        {"ab", {key('a', 0), key('b', 0)}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto got = decodeWindowText(c.text);
        // The sizes must match before the loop indexes both lists by the same i, so this is an
        // ASSERT, which ends the test at the first row that differs.
        ASSERT_EQ(got.size(), c.expected.size()) << c.text;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.expected[i]) << c.text << " " << i;
    }
}

}  // namespace
}  // namespace zel
