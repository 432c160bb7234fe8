// Terminal keys as the console's key presses.
#include <gtest/gtest.h>

#include "host/terminal/key_decoder.h"

namespace zel {
namespace {

// Checks decodeTerminalInput, which turns a batch of named keys and characters into key events.
// The expected events are built from a character code and a PC scan code, and compared whole.
// Single inputs go through decodeOne; the escape tests pass several inputs in one call, because
// what an Esc means depends on what follows it in the batch.
KeyEvent key(int ch, int scan) {
    return KeyEvent{KeyAction::Deliver, KeyPress{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan)}};
}
// Character 0 marks a key known by its scan code alone, as F1 is with 59.
KeyEvent ext(int scan) { return key(0, scan); }
// Expected where the input counts as a press but gives no key, such as a mouse event or a
// character outside code page 437.
const KeyEvent kPressOnly{KeyAction::PressOnly, {}};

// For inputs that must give exactly one event. gtest's ASSERT macros need a void function, so the
// count is only expected, and an empty result is caught before front() is called on it.
KeyEvent decodeOne(const TerminalInput& in) {
    const auto events = decodeTerminalInput({in});
    EXPECT_EQ(events.size(), 1u);
    return events.empty() ? KeyEvent{} : events.front();
}

// Function keys come in groups of twelve: from 13 with Shift, from 25 and again from 37 with Ctrl,
// from 49 with Alt. So 25 and 37 both give 94, and 61 is past the last group. In names such as
// kLFT5 the final digit is the modifier: 5 is Ctrl, 3 is Alt, and 2 is Shift, which leaves the
// plain arrow's code.
TEST(HostKeys, NamedKeysGiveTheirPcScanCodes) {
    struct Case {
        const char* name;
        KeyEvent expected;
    } cases[] = {
        {"KEY_F(1)", ext(59)},      {"KEY_F(5)", ext(63)},
        {"KEY_F(10)", ext(68)},     {"KEY_F(11)", ext(133)},
        {"KEY_F(12)", ext(134)},    {"KEY_F(13)", ext(84)},
        {"KEY_F(24)", ext(136)},    {"KEY_F(25)", ext(94)},
        {"KEY_F(36)", ext(138)},    {"KEY_F(37)", ext(94)},
        {"KEY_F(49)", ext(104)},    {"KEY_F(60)", ext(140)},
        {"KEY_UP", ext(72)},        {"KEY_DOWN", ext(80)},
        {"KEY_LEFT", ext(75)},      {"KEY_RIGHT", ext(77)},
        {"KEY_HOME", ext(71)},      {"KEY_END", ext(79)},
        {"KEY_PPAGE", ext(73)},     {"KEY_NPAGE", ext(81)},
        {"KEY_IC", ext(82)},        {"KEY_DC", ext(83)},
        {"kLFT5", ext(115)},        {"kRIT5", ext(116)},
        {"kUP5", ext(141)},         {"kDN5", ext(145)},
        {"kHOM5", ext(119)},        {"kEND5", ext(117)},
        {"kPRV5", ext(132)},        {"kNXT5", ext(118)},
        {"kDC5", ext(147)},         {"kLFT3", ext(155)},
        {"kUP", ext(72)},           {"kLFT2", ext(75)},
        {"KEY_SLEFT", ext(75)},     {"KEY_SR", ext(72)},
        {"KEY_A1", ext(71)},        {"KEY_C3", ext(81)},
        {"KEY_B2", ext(76)},        {"KEY_BTAB", ext(15)},
        {"KEY_ENTER", key(13, 28)}, {"KEY_BACKSPACE", key(8, 14)},
        {"KEY_F(61)", kPressOnly},  {"KEY_MOUSE", kPressOnly},
        {"kLFTX", kPressOnly},      {"KEY_RESIZE", KeyEvent{KeyAction::Resize, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeOne(TerminalInput::key(c.name)), c.expected) << c.name;
}

// Printable characters carry scan code 0, except space. Enter arrives as 13 or 10 and Backspace as
// 127 or 8, and each pair must give one key. Character 3 becomes the emergency event instead of a
// key, and 0 becomes a key with scan code 3.
TEST(HostKeys, CharactersGiveTheirCodePage437Codes) {
    struct Case {
        char32_t ch;
        KeyEvent expected;
    } cases[] = {
        {U'5', key('5', 0)},
        {U'a', key('a', 0)},
        {U'Z', key('Z', 0)},
        {U'~', key('~', 0)},
        {U' ', key(32, 57)},
        {13, key(13, 28)},
        {10, key(13, 28)},
        {127, key(8, 14)},
        {8, key(8, 14)},
        {27, key(27, 1)},
        {9, key(9, 15)},
        {1, key(1, 0)},
        {0, ext(3)},
        {U'é', key(130, 0)},
        {U'ü', key(129, 0)},
        {U'½', key(171, 0)},
        {U'€', kPressOnly},
        {U'日', kPressOnly},
        {3, KeyEvent{KeyAction::Emergency, {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeOne(TerminalInput::ch(c.ch)), c.expected) << static_cast<std::uint32_t>(c.ch);
}

TEST(HostKeys, EscapeFollowedAtOnceByAKeyIsAlt) {
    using In = TerminalInput;
    // Alt gives the scan code of the letter's key with character 0, for small and capital letters
    // alike.
    EXPECT_EQ(decodeTerminalInput({In::ch(27), In::ch(U'x')}), (std::vector{ext(45)}));
    EXPECT_EQ(decodeTerminalInput({In::ch(27), In::ch(U'Q')}), (std::vector{ext(16)}));
    // The digit row runs from 120 for 1 to 129 for 0, which stands after 9 as on the keyboard.
    EXPECT_EQ(decodeTerminalInput({In::ch(27), In::ch(U'1')}), (std::vector{ext(120)}));
    EXPECT_EQ(decodeTerminalInput({In::ch(27), In::ch(U'0')}), (std::vector{ext(129)}));
    EXPECT_EQ(decodeTerminalInput({In::ch(27), In::ch(U'=')}), (std::vector{ext(131)}));
    // A character without an Alt code still uses up the Esc: one event comes out, not an Esc and a
    // character.
    EXPECT_EQ(decodeTerminalInput({In::ch(27), In::ch(U'!')}), (std::vector{kPressOnly}));
    // Alt changes the code of a named key: F1 goes from 59 to 104, the same as KEY_F(49), and Left
    // from 75 to 155, the same as kLFT3.
    EXPECT_EQ(decodeTerminalInput({In::ch(27), In::key("KEY_F(1)")}), (std::vector{ext(104)}));
    EXPECT_EQ(decodeTerminalInput({In::ch(27), In::key("KEY_LEFT")}), (std::vector{ext(155)}));
    // Esc alone, twice, or before Enter, space or a resize stays Esc.
    EXPECT_EQ(decodeTerminalInput({In::ch(27)}), (std::vector{key(27, 1)}));
    EXPECT_EQ(decodeTerminalInput({In::ch(27), In::ch(27)}), (std::vector{key(27, 1), key(27, 1)}));
    EXPECT_EQ(decodeTerminalInput({In::ch(27), In::ch(13)}), (std::vector{key(27, 1), key(13, 28)}));
    EXPECT_EQ(decodeTerminalInput({In::ch(27), In::ch(U' ')}), (std::vector{key(27, 1), key(32, 57)}));
    EXPECT_EQ(decodeTerminalInput({In::ch(27), In::key("KEY_RESIZE")}),
              (std::vector{key(27, 1), KeyEvent{KeyAction::Resize, {}}}));
    // An escape sequence the terminal library does not know is one key
    // press, not a row of characters; what follows it is read as usual.
    const auto chars = [](std::u32string_view text) {
        std::vector<TerminalInput> in;
        for (char32_t c : text) in.push_back(In::ch(c));
        return in;
    };
    // The letter P ends the sequence after its parameters 1;9, so the 5 behind it is an ordinary
    // key.
    EXPECT_EQ(decodeTerminalInput(chars(U"\x1b[1;9P5")), (std::vector{kPressOnly, key('5', 0)}));
    EXPECT_EQ(decodeTerminalInput(chars(U"\x1b[Z")), (std::vector{kPressOnly}));
    // After Esc and O a single character completes the sequence, here X, and the 7 is typed text.
    EXPECT_EQ(decodeTerminalInput(chars(U"\x1bOX7")), (std::vector{kPressOnly, key('7', 0)}));
    EXPECT_EQ(decodeTerminalInput(chars(U"\x1bO")), (std::vector{ext(24)}));  // Alt+O alone
    // Typed text keeps its order.
    EXPECT_EQ(decodeTerminalInput({In::ch(U'4'), In::ch(U'5'), In::ch(13)}),
              (std::vector{key('4', 0), key('5', 0), key(13, 28)}));
}

}  // namespace
}  // namespace zel
