// Terminal keys as the console's key presses: the bytes of the terminals
// pupils use, as their terminfo entries and their own habits send them,
// the escape delay over the times bytes arrive, and the type-ahead room.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "host/terminal/key_decoder.h"
#include "host/terminal/key_parser.h"
#include "host/terminal/key_table.h"
#include "host/terminal/terminal_caps.h"
#include "tests/temp_dir.h"

#include "tests/terminal_entry.h"

#include "tests/key_events.h"

namespace zel {

namespace {

KeyEvent ext(int scan) { return key(0, scan); }
const KeyEvent kPressOnly{KeyAction::PressOnly, {}};
const KeyEvent kEmergency{KeyAction::Emergency, {}};
const KeyEvent kEsc = key(27, 1);

std::vector<KeyEvent> decoded(const std::vector<TerminalKey>& keys) { return decodeTerminalKeys(keys, 1000); }

TEST(HostKeys, TypedKeysGiveTheirPcScanCodes) {
    using K = TerminalKey;
    using C = CursorKey;
    const KeyModifiers shift{true, false, false}, alt{false, true, false}, ctrl{false, false, true};
    const KeyModifiers ctrlAlt{false, true, true}, ctrlShift{true, false, true};
    const struct {
        TerminalKey in;
        KeyEvent expected;
    } cases[] = {
        {K::functionKey(1), ext(59)},
        {K::functionKey(5), ext(63)},
        {K::functionKey(10), ext(68)},
        {K::functionKey(11), ext(133)},
        {K::functionKey(12), ext(134)},
        {K::functionKey(1, shift), ext(84)},
        {K::functionKey(12, shift), ext(136)},
        {K::functionKey(1, ctrl), ext(94)},
        {K::functionKey(12, ctrl), ext(138)},
        {K::functionKey(1, ctrlShift), ext(94)},
        {K::functionKey(1, alt), ext(104)},
        {K::functionKey(12, alt), ext(140)},
        {K::functionKey(1, ctrlAlt), ext(104)},  // Alt before Ctrl
        {K::functionKey(13), kPressOnly},
        {K::cursorKey(C::Up), ext(72)},
        {K::cursorKey(C::Down), ext(80)},
        {K::cursorKey(C::Left), ext(75)},
        {K::cursorKey(C::Right), ext(77)},
        {K::cursorKey(C::Home), ext(71)},
        {K::cursorKey(C::End), ext(79)},
        {K::cursorKey(C::PgUp), ext(73)},
        {K::cursorKey(C::PgDn), ext(81)},
        {K::cursorKey(C::Ins), ext(82)},
        {K::cursorKey(C::Del), ext(83)},
        {K::cursorKey(C::Left, ctrl), ext(115)},
        {K::cursorKey(C::Right, ctrl), ext(116)},
        {K::cursorKey(C::Up, ctrl), ext(141)},
        {K::cursorKey(C::Down, ctrl), ext(145)},
        {K::cursorKey(C::Home, ctrl), ext(119)},
        {K::cursorKey(C::End, ctrl), ext(117)},
        {K::cursorKey(C::PgUp, ctrl), ext(132)},
        {K::cursorKey(C::PgDn, ctrl), ext(118)},
        {K::cursorKey(C::Del, ctrl), ext(147)},
        {K::cursorKey(C::Left, alt), ext(155)},
        {K::cursorKey(C::Left, ctrlAlt), ext(155)},
        {K::cursorKey(C::Left, shift), ext(75)},
        {K::namedKey(NamedKey::Enter), key(13, 28)},
        {K::namedKey(NamedKey::Backspace), key(8, 14)},
        {K::namedKey(NamedKey::BackTab), ext(15)},
        {K::namedKey(NamedKey::KeypadCentre), ext(76)},
        {K::unknown(), kPressOnly},
        {K::ch(U'x').withAlt(), ext(45)},
        {K::ch(U'Q').withAlt(), ext(16)},
        {K::ch(U'1').withAlt(), ext(120)},
        {K::ch(U'0').withAlt(), ext(129)},
        {K::ch(U'=').withAlt(), ext(131)},
        {K::ch(U'!').withAlt(), kPressOnly},
        {K::ch(3).withAlt(), kEmergency},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.in.kind) << " function " << c.in.function
                                        << " cursor " << static_cast<int>(c.in.cursor));
        EXPECT_EQ(decodeTerminalKey(c.in), c.expected);
    }
}

TEST(HostKeys, CharactersGiveTheirCodePage437Codes) {
    struct Case {
        char32_t ch;
        KeyEvent expected;
    } cases[] = {
        {U'5', key('5', 0)}, {U'a', key('a', 0)}, {U'Z', key('Z', 0)}, {U'~', key('~', 0)}, {U' ', key(32, 57)},
        {13, key(13, 28)},   {10, key(13, 28)},   {127, key(8, 14)},   {8, key(8, 14)},     {27, key(27, 1)},
        {9, key(9, 15)},     {1, key(1, 0)},      {0, ext(3)},         {U'é', key(130, 0)}, {U'ü', key(129, 0)},
        {U'½', key(171, 0)}, {U'€', kPressOnly},  {U'日', kPressOnly}, {3, kEmergency},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeTerminalKey(TerminalKey::ch(c.ch)), c.expected) << static_cast<std::uint32_t>(c.ch);
}

// The bytes of a terminal, under the TERM it says, as key presses: the
// entry's own strings, and what the terminals pupils use send besides
// (PuTTY announces xterm but sends F1 as ESC [11~; rxvt, the Linux
// console, SCO and VT100 forms).
// PuTTY's keypad in the application keypad mode the host switches on
// types the digits, the point and the signs, and Enter, as the main keys.
TEST(HostKeys, TheApplicationKeypadTypesAsTheMainKeys) {
    for (const char* term : {"putty", "xterm", "xterm-256color", "linux"}) {
        SCOPED_TRACE(term);
        const KeyParser parser(caps(term).keys);
        EXPECT_EQ(decoded(parser.parse("\x1bOt\x1bOr\x1bOM\x1bOp\x1bOy\x1bOn\x1bOk\x1bOm", true).keys),
                  decoded(parser.parse("42\r09.+-", true).keys));
    }
}

TEST(HostKeys, TheTerminalsBytesBecomeKeyPresses) {
    struct Case {
        const char* term;
        std::string bytes;
        std::vector<KeyEvent> expected;
    } cases[] = {
        // The entry's strings.
        {"xterm-256color", "\x1bOP", {ext(59)}},
        {"xterm-256color", "\x1b[1;5D", {ext(115)}},
        {"xterm-256color", "\x1b[15;2~", {ext(88)}},  // Shift+F5: the entry's F17
        {"xterm-256color", "\x1bOA\x1bOB", {ext(72), ext(80)}},
        {"xterm-256color", "\x1b[1;7D", {ext(155)}},  // Ctrl+Alt+Left: Alt before Ctrl
        {"xterm-256color", "\x1b[Z", {ext(15)}},
        {"linux", "\x1b[[A\x1b[[E", {ext(59), ext(63)}},
        {"linux", "\x1b[D\x1b[G", {ext(75), ext(76)}},
        {"putty", "\x1b[11~\x1b[12~\x1b[15~", {ext(59), ext(60), ext(63)}},
        // PuTTY's default keyboard as TERM=xterm: F1-F4 as ESC [11~-14~,
        // and in the application cursor keys that keypad mode switches on,
        // Ctrl+Left as the normal mode's ESC [D.
        {"xterm", "\x1b[11~\x1b[12~\x1b[14~\x1b[15~", {ext(59), ext(60), ext(62), ext(63)}},
        {"xterm", "\x1b[D\x1b[C\x1bOD", {ext(115), ext(116), ext(75)}},
        {"putty", "\x1b[D\x1bOD", {ext(115), ext(75)}},
        // The Linux console's own keys reach a program run as TERM=linux,
        // Ctrl swaps the cursor keys' form there too.
        {"linux", "\x1bOD", {ext(115)}},
        // rxvt's and the Linux console's keys under xterm's TERM.
        {"xterm-256color", "\x1b[11~\x1b[7~\x1b[8~", {ext(59), ext(71), ext(79)}},
        {"xterm-256color", "\x1bOd\x1b[d\x1b[5^", {ext(115), ext(75), ext(132)}},
        {"xterm-256color", "\x1b[[A\x1b[[B\x1b[[E", {ext(59), ext(60), ext(63)}},
        // SCO's F2-F12 (its F1 would be a mouse report's start) and
        // PuTTY's VT100+ F5-F12.
        {"xterm-256color", "\x1b[N\x1b[Q\x1b[X", {ext(60), ext(63), ext(134)}},
        {"xterm-256color", "\x1b[M", {kPressOnly}},
        {"xterm-256color", "\x1bOT\x1bOZ\x1bO[", {ext(63), ext(133), ext(134)}},
        // xterm's modified keys where the entry has none of them (tmux's
        // screen).
        {"screen", "\x1b[1;5D\x1b[1;2P\x1b[5;5~", {ext(115), ext(84), ext(132)}},
        {"vt100", "\x1bOA\x1b[A\x1b[11~\x1b[3~", {ext(72), ext(141), ext(59), ext(83)}},
        // Esc before a key: Alt with it; before DEL, the keypad's Enter, a
        // CR or a space Esc stays Esc, whatever the entry names DEL.
        {"xterm-256color", "\x1bx\x1b\x1bOA", {ext(45), ext(152)}},
        {"xterm-256color", "\x1b\x1bOP", {ext(104)}},
        {"xterm-256color", "\x1b\x7f\x1b\x1bOM", {kEsc, key(8, 14), kEsc, key(13, 28)}},
        {"linux", "\x1b\x7f\x1b\r\x1b ", {kEsc, key(8, 14), kEsc, key(13, 28), kEsc, key(32, 57)}},
        {"vt100", "\x1b\x08", {kEsc, key(8, 14)}},
        {"xterm-256color", "\x1b\x03", {kEsc, kEmergency}},
        // An escape sequence no table has is one key press, never a row of
        // characters; what follows it is read as usual.
        {"xterm-256color", "\x1b[1;9P5", {kPressOnly, key('5', 0)}},
        {"xterm-256color", "\x1b[200~", {kPressOnly}},
        {"xterm-256color", "\x1bOz7", {kPressOnly, key('7', 0)}},
        {"linux", "\x1b[99~\x1b[E", {kPressOnly, ext(76)}},
        // UTF-8, and bytes that are no character dropped.
        {"xterm-256color", "\xc3\xa9\xe2\x96\x91", {key(130, 0), key(176, 0)}},
        {"xterm-256color", "\xe9\xe9\xe9\x61", {key('a', 0)}},
        {"xterm-256color", "\xff\x80\xc0\xaf\xed\xa0\x80\x62", {key('b', 0)}},
        {"xterm-256color", "\r\x7f\x03", {key(13, 28), key(8, 14), kEmergency}},
        {"xterm-256color", "45\r", {key('4', 0), key('5', 0), key(13, 28)}},
    };
    std::string loadedTerm;
    std::optional<KeyParser> parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.term << " " << testing::PrintToString(c.bytes));
        if (loadedTerm != c.term) {
            parser.emplace(caps(c.term).keys);
            loadedTerm = c.term;
        }
        const KeyParser::Parsed parsed = parser->parse(c.bytes, false);
        EXPECT_EQ(decoded(parsed.keys), c.expected);
        EXPECT_EQ(parsed.taken, c.bytes.size());
    }
}

TEST(HostKeys, AKeyCutShortWaitsForItsRest) {
    // Bytes as they come, some still to come (final false), or nothing
    // more coming (final true): the tail as it is.
    const KeyParser parser(caps("xterm-256color").keys);
    const struct {
        std::string bytes;
        bool final;
        std::vector<KeyEvent> expected;
        std::size_t taken;
    } cases[] = {
        {"a\x1b", false, {key('a', 0)}, 1},
        {"\x1bO", false, {}, 0},
        {"\x1b[1;5", false, {}, 0},
        {"\x1b[20", false, {}, 0},  // no table's, but not ended yet
        {"\x1b\x1bO", false, {}, 0},
        {"\xc3", false, {}, 0},
        {"\x1bO", true, {ext(24)}, 2},  // Alt+O
        {"\x1b[", true, {kPressOnly}, 2},
        {"\x1b[1;5", true, {kPressOnly}, 5},
        {"\x1b", true, {kEsc}, 1},
        {"\x1b\x1b", true, {kEsc, kEsc}, 2},
        {"\xc3", true, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(c.bytes) << (c.final ? " final" : ""));
        const KeyParser::Parsed parsed = parser.parse(c.bytes, c.final);
        EXPECT_EQ(decoded(parsed.keys), c.expected);
        EXPECT_EQ(parsed.taken, c.taken);
    }
}

// The escape delay over the times bytes arrive: a key's bytes may come up
// to 120 ms apart, each gap on its own; a tail held longer is what it was.
TEST(HostKeys, TheEscapeDelayCountsFromEachByte) {
    struct Arrival {
        int ms;
        std::string bytes;
    };
    const KeyEvent f1 = ext(59), altO = ext(24), altX = ext(45);
    const struct {
        const char* what;
        std::vector<Arrival> arrivals;
        std::optional<int> deadlineMs;   // after the last arrival
        std::vector<KeyEvent> expected;  // once nothing more comes
    } cases[] = {
        {"F1, gaps of 60 ms", {{0, "\x1b"}, {60, "O"}, {120, "P"}}, {}, {f1}},
        {"F1, gaps of 90 ms", {{0, "\x1b"}, {90, "O"}, {180, "P"}}, {}, {f1}},
        {"F1, gaps of 119 ms", {{0, "\x1b"}, {119, "O"}, {238, "P"}}, {}, {f1}},
        {"F1, a gap of 121 ms after Esc", {{0, "\x1b"}, {121, "O"}, {180, "P"}}, {}, {kEsc, key('O', 0), key('P', 0)}},
        {"F1, a gap of 130 ms before P", {{0, "\x1b"}, {60, "O"}, {190, "P"}}, {}, {altO, key('P', 0)}},
        {"F5 over 300 ms, each gap within the delay",
         {{0, "\x1b"}, {100, "["}, {200, "1"}, {300, "5~"}},
         {},
         {ext(63)}},
        {"a lone Esc", {{0, "\x1b"}}, 120, {kEsc}},
        {"Esc at a batch's end, x 60 ms later", {{0, "4\x1b"}, {60, "x"}}, {}, {key('4', 0), altX}},
        {"Esc at a batch's end, x 121 ms later", {{0, "4\x1b"}, {121, "x"}}, {}, {key('4', 0), kEsc, key('x', 0)}},
        {"Esc at a batch's end, another batch 90 ms later",
         {{0, "5\x1b"}, {90, "\x1bOP"}},
         {},
         {key('5', 0), ext(104)}},
        {"half of a sequence, the rest 100 ms later", {{0, "\x1b[1"}, {100, ";5D"}}, {}, {ext(115)}},
        {"a UTF-8 character in two", {{0, "\xc3"}, {50, "\xa9"}}, {}, {key(130, 0)}},
        {"half of a sequence, held", {{0, "a"}, {40, "\x1b[1;"}}, 160, {key('a', 0), kPressOnly}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyReader reader{KeyParser(withCommonKeys({}))};
        std::vector<TerminalKey> keys;
        const auto add = [&keys](const std::vector<TerminalKey>& more) {
            keys.insert(keys.end(), more.begin(), more.end());
        };
        const auto ns = [](int ms) { return std::int64_t{ms} * 1'000'000; };
        for (const Arrival& a : c.arrivals) add(reader.arrive(a.bytes, ns(a.ms)));
        const int last = c.arrivals.back().ms;
        EXPECT_EQ(reader.deadline(), c.deadlineMs ? std::optional(ns(*c.deadlineMs)) : std::nullopt);
        if (c.deadlineMs) {
            // Nothing before the deadline, all of it then.
            EXPECT_TRUE(reader.wait(ns(*c.deadlineMs) - 1).empty());
            add(reader.wait(ns(*c.deadlineMs)));
            EXPECT_EQ(reader.deadline(), std::nullopt);
        }
        add(reader.wait(ns(last + 1000)));
        EXPECT_EQ(decoded(keys), c.expected);
    }
}

TEST(HostKeys, WhereTheBytesAreCutInTwoChangesNothing) {
    // Bytes of every kind, cut at every place and the rest arriving within
    // the delay: the same keys as the bytes read in one go.
    const std::string bytes =
        "4\x1bOP\x1b[1;5D\x1b\x1bOA\x1bx\x1b\x7f\xc3\xa9\x1b[200~\x1b[[A\x1b[11~\x1bOz\x1b\r"
        "\xe2\x96\x91\xff\x1b[15;2~\x1b[D\x1b\x1b[3~\x1b[99;99;99x\x1b\x1b";
    for (const char* term : {"xterm-256color", "linux"}) {
        SCOPED_TRACE(term);
        const KeyParser parser(caps(term).keys);
        const std::vector<KeyEvent> whole = decoded(parser.parse(bytes, true).keys);
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            KeyReader reader{KeyParser(caps(term).keys)};
            std::vector<TerminalKey> keys = reader.arrive(bytes.substr(0, cut), 0);
            for (const auto& more : {reader.arrive(bytes.substr(cut), 100'000'000), reader.end()})
                keys.insert(keys.end(), more.begin(), more.end());
            EXPECT_EQ(decoded(keys), whole) << "cut after " << cut << " bytes";
        }
    }
}

TEST(HostKeys, AFloodDroppedKeepsOnlyAKeyItEndsUnfinished) {
    KeyReader reader{KeyParser(withCommonKeys({}))};
    EXPECT_TRUE(reader.arrive("\x1b[1", 0).empty());
    // The held bytes went with the flood; the flood's last bytes end in
    // half of F5, whose rest comes after.
    reader.dropped(std::string(100, 'a') + "\x1bOP\x1b[1", 10'000'000);
    EXPECT_EQ(decoded(reader.arrive("5~", 20'000'000)), (std::vector{ext(63)}));
    reader.dropped("abc\x1bOP", 30'000'000);
    EXPECT_EQ(reader.deadline(), std::nullopt);
}

// The type-ahead room ends a batch after a whole key: a key that does not
// fit is dropped whole, never cut into an Esc and letters.
TEST(HostKeys, WhatDoesNotFitTheRoomIsDroppedWhole) {
    const KeyParser parser(caps("linux").keys);
    std::string fourteen;
    for (int i = 0; i < 7; ++i) fourteen += "1\x7f";
    const std::vector<KeyEvent> typed = decoded(parser.parse(fourteen, false).keys);
    const auto withTyped = [&typed](std::vector<KeyEvent> tail) {
        std::vector<KeyEvent> all = typed;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const struct {
        std::string tail;
        std::size_t room;
        std::vector<KeyEvent> expected;
    } cases[] = {
        {"\x1bx", 15, withTyped({ext(45)})},
        {"\x1bx", 14, typed},
        {"\x1bOP", 15, withTyped({ext(59)})},
        {"\x1bOP", 14, typed},
        {"\x1b[E", 14, typed},
        {"\x1b[E", 15, withTyped({ext(76)})},
        {"\x1b", 14, typed},
        {"ab\x03", 14, withTyped({kEmergency})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(c.tail) << " room " << c.room);
        const KeyParser::Parsed parsed = parser.parse(fourteen + c.tail, true);
        EXPECT_EQ(decodeTerminalKeys(parsed.keys, c.room), c.expected);
        // A reader given the room stops taking keys apart there, and gives
        // the same presses, now and once the delay is over, as one that
        // takes every key and leaves the rest to the room.
        for (const std::string& after : {std::string(), std::string(5000, 'z') + "\x1b[1"}) {
            KeyReader whole{KeyParser(caps("linux").keys)};
            KeyReader bounded{KeyParser(caps("linux").keys)};
            std::string bytes = fourteen;
            bytes += c.tail;
            bytes += after;
            EXPECT_EQ(decodeTerminalKeys(bounded.arrive(bytes, 0, c.room), c.room),
                      decodeTerminalKeys(whole.arrive(bytes, 0), c.room));
            EXPECT_EQ(decoded(bounded.end()), decoded(whole.end()));
        }
    }
}

// An entry may name keys with single control bytes: they keep their own
// meaning, and Ctrl+C is the emergency exit whatever the entry says.
TEST(HostKeys, AControlByteKeepsItsMeaningWhateverTheEntrySays) {
    const menu_test::TempDir dir;
    const auto source = dir.path() / "zkeys.src";
    std::ofstream(source) << "zkeys|keys of single control bytes,\n"
                             "\tkf1=^C, kf2=^M, kcub1=^H, kbs=^H, kent=^J, kcuu1=^[,\n"
                             "\tuse=xterm-256color,\n";
    const std::string tic = "tic -x -o '" + dir.path().string() + "' '" + source.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(tic.c_str()), 0) << "tic from ncurses-bin";
    ASSERT_EQ(setenv("TERMINFO", dir.path().c_str(), 1), 0);
    const TerminalCaps entry = caps("zkeys");
    unsetenv("TERMINFO");
    const KeyParser parser(entry.keys);
    const KeyParser::Parsed parsed = parser.parse("\x08\r\n\x1bOP\x03", true);
    EXPECT_EQ(decoded(parsed.keys), (std::vector{key(8, 14), key(13, 28), key(13, 28), ext(59), kEmergency}));
    EXPECT_EQ(decoded(parser.parse("\x1b", true).keys), (std::vector{kEsc}));
}

}  // namespace
}  // namespace zel
