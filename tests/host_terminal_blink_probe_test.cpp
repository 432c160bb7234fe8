// Whether the terminal behind an xterm entry is PuTTY, by its secondary
// device attributes read among the keys and never one of them, beside the
// cursor report where both are owed; and the picture blinking itself once
// it is.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/screen_frame.h"
#include "host/terminal/blink_probe.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/key_parser.h"
#include "host/terminal/terminal_picture.h"
#include "tests/terminal_emulator.h"
#include "tests/terminal_entry.h"

#include "tests/key_events.h"

namespace zel {
namespace {

// Feeds a KeyReader timed byte strings and checks which bytes it takes as replies and which it
// hands back as keys; then lets such a reply switch a TerminalPicture over to blinking by itself.
// The reader is told first what is owed and until when, then given bytes through arrive and
// passing time through wait, and asked for its results last. Time is a plain count of nanoseconds
// from zero, so no test sleeps. The second test draws into a TerminalEmulator and looks at the
// resulting cells.
constexpr std::int64_t kMs = 1'000'000;

// More than a prefix is compared: xterm-kitty and xtermish begin with xterm too and have to be
// refused, as does an empty name.
TEST(HostTerminalBlinkProbe, OnlyTheXtermEntriesAsk) {
    for (const char* term : {"xterm", "xterm-256color", "xterm-direct", "xterm-new"})
        EXPECT_TRUE(asksAttributes(term)) << term;
    for (const char* term :
         {"xterm-kitty", "putty", "putty-256color", "screen", "tmux-256color", "linux", "xtermish", ""})
        EXPECT_FALSE(asksAttributes(term)) << term;
}

TEST(HostTerminalBlinkProbe, TheDeviceAttributesSayPuttyAndAreNoKey) {
    const TerminalCaps xterm = caps("xterm-256color");
    const KeyEvent shiftF3 = key(0, 86);
    // What a complete sequence that names no key decodes to. A reply that was not taken shows up
    // as this event instead of vanishing.
    const KeyEvent unknown{KeyAction::PressOnly, {}};
    struct Arrival {
        int ms;
        std::string bytes;
    };
    const struct {
        const char* what;
        bool cursorOwed;  // the cursor report is owed too (a locale that is not UTF-8)
        std::vector<Arrival> arrivals;
        std::optional<bool> putty;  // nothing: no reply came in time
        std::optional<CursorReport> report;
        std::vector<KeyEvent> keys;
    } cases[] = {
        {"PuTTY", false, {{30, "\x1b[>0;136;0c"}}, true, {}, {}},
        {"xterm", false, {{30, "\x1b[>41;379;0c"}}, false, {}, {}},
        {"VTE", false, {{30, "\x1b[>65;7000;1c"}}, false, {}, {}},
        {"tmux", false, {{30, "\x1b[>84;0;0c"}}, false, {}, {}},
        {"in pieces, with keys around it",
         false,
         {{10, "a\x1b[>"}, {60, "0;13"}, {100, "6;0cb"}},
         true,
         {},
         {key('a', 0), key('b', 0)}},
        {"none within the limit", false, {{30, "x"}}, {}, {}, {key('x', 0)}},
        {"one after the limit is a key", false, {{2100, "\x1b[>0;136;0c"}}, {}, {}, {unknown}},
        {"a second one is a key", false, {{30, "\x1b[>0;136;0c\x1b[>0;136;0c"}}, true, {}, {unknown}},
        // Shift+F3 has a cursor report's form, not theirs: a key, while
        // only the attributes are owed.
        {"Shift+F3 is not taken", false, {{30, "\x1b[1;2R"}}, {}, {}, {shiftF3}},
        {"no greater-than sign: a key", false, {{30, "\x1b[0;136;0c"}}, {}, {}, {unknown}},
        // Both owed: each reply taken as its own, in either order.
        {"both, the report first", true, {{30, "\x1b[2;2R\x1b[>0;136;0c"}}, true, CursorReport{2, 2}, {}},
        {"both, the attributes first", true, {{30, "\x1b[>0;136;0c\x1b[2;3R"}}, true, CursorReport{2, 3}, {}},
        {"both, in pieces across each other",
         true,
         {{10, "\x1b[2;"}, {40, "2R\x1b[>41;"}, {80, "379;0c"}},
         false,
         CursorReport{2, 2},
         {}},
        {"both owed, Shift+F3 after the report", true, {{30, "\x1b[2;2R\x1b[1;2R"}}, {}, CursorReport{2, 2}, {shiftF3}},
    };
    // Each case gets a new reader, because an expected reply is taken only once and the state
    // would carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyReader reader{KeyParser(xterm.keys)};
        // The limit is a point on the same clock as the arrivals: a reply completed at 100 ms
        // still counts, one at 2100 ms is a key.
        reader.expectAttributes(kAttributesTimeLimitNs);
        if (c.cursorOwed) reader.expectReport(kAttributesTimeLimitNs);
        std::vector<TerminalKey> keys;
        for (const Arrival& a : c.arrivals) {
            // Pieces are joined across calls. In the case with keys around it, "a" comes out as a
            // key, "0;13" and "6;0c" complete the numbers 0, 136 and 0, and the "b" behind them is
            // a key again.
            const auto got = reader.arrive(a.bytes, a.ms * kMs);
            keys.insert(keys.end(), got.begin(), got.end());
        }
        // Time moves past the limit without new bytes, so that keys still held back are counted as
        // well.
        const auto more = reader.wait(3000 * kMs);
        keys.insert(keys.end(), more.begin(), more.end());
        const std::optional<DeviceAttributes> attributes = reader.attributes();
        // No reply and a reply from another terminal are different results, empty against false,
        // so presence is compared before the value.
        EXPECT_EQ(attributes.has_value(), c.putty.has_value());
        if (attributes && c.putty) {
            EXPECT_EQ(isPutty(*attributes), *c.putty);
        }
        // Also checked where no report is owed: the Shift+F3 bytes must then leave this empty.
        EXPECT_EQ(reader.report(), c.report);
        EXPECT_EQ(decodeTerminalKeys(keys, 100), c.keys);
    }
}

TEST(HostTerminalBlinkProbe, AfterPuttysReplyThePictureBlinksItself) {
    const TerminalCaps t = caps("xterm");
    auto mem = std::make_unique<ConsoleMemory>();
    const std::string word = cp437("ADD");
    for (std::size_t i = 0; i < word.size(); ++i)
        mem->cells[0][10][30 + static_cast<int>(i)] = Cell{static_cast<std::uint8_t>(word[i]), makeAttr(12, 0, true)};
    const ScreenFrame now = screenFrameOf(*mem);
    const TerminalSize size{25, 40};
    TerminalPicture picture(t, colourDepthFor(true, t.colours));
    TerminalEmulator screen(size.rows, size.cols, t.colourErase);
    // Drawn as the entry says until the reply: with the blink attribute.
    screen.apply(picture.frame(now, size, false));
    // The phase given was false, yet the word shows: until blinkItself is called the phase does
    // not blank it.
    EXPECT_EQ(screen.text(10, 30, 3), "ADD");
    EXPECT_NE(screen.at(10, 30).attributes & 8, 0);
    EXPECT_FALSE(picture.blinksNow());

    KeyReader reader{KeyParser(t.keys)};
    reader.expectAttributes(kAttributesTimeLimitNs);
    EXPECT_TRUE(reader.arrive("\x1b[>0;136;0c", 40 * kMs).empty());
    const auto attributes = reader.attributes();
    ASSERT_TRUE(attributes);
    ASSERT_TRUE(isPutty(*attributes));
    // Called after a frame has been drawn, so the picture has to replace cells that already carry
    // the attribute although the console's content is unchanged.
    picture.blinkItself();
    // Starting with the shown phase matters: the text on the screen is already right, and only the
    // attribute has to go.
    for (const bool on : {true, false, true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        const std::string bytes = picture.frame(now, size, on);
        EXPECT_EQ(bytes.find(t.blink), std::string::npos) << "no blink attribute sent";
        screen.apply(bytes);
        EXPECT_EQ(screen.text(10, 30, 3), on ? "ADD" : "   ");
        EXPECT_EQ(screen.at(10, 30).attributes & 8, 0);
        // True in the blanked phase too; otherwise a caller relying on it would stop flipping
        // while the word is hidden.
        EXPECT_TRUE(picture.blinksNow());
    }
    EXPECT_TRUE(screen.unknown().empty()) << testing::PrintToString(screen.unknown());
}

}  // namespace
}  // namespace zel
