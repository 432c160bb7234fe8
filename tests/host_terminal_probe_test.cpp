// Whether a terminal decodes UTF-8 where the locale says it does not: the
// cursor report after one UTF-8 character, read among the keys and never
// one of them, decides (one column on: UTF-8; two, anything else or no
// reply in time: ASCII), and the picture is whole afterwards either way,
// the probe's character drawn over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/screen_frame.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/key_parser.h"
#include "host/terminal/terminal_caps.h"
#include "host/terminal/terminal_layout.h"
#include "host/terminal/terminal_picture.h"
#include "host/terminal/utf8_probe.h"
#include "tests/terminal_emulator.h"
#include "tests/terminal_entry.h"

#include "tests/key_events.h"

namespace zel {
namespace {

// Plays the terminal's side of the UTF-8 question, first with written-out replies and then with a
// TerminalEmulator that answers the request itself. A Utf8Probe supplies the request and a
// deadline, a KeyReader given that deadline picks the report out of the input, and the probe turns
// the report, or the time passed without one, into an answer. The second test draws a frame in the
// ASCII set while the answer is open, switches the set if the answer is UTF-8, and compares the
// screen with one drawn in the final set from the beginning.
constexpr std::int64_t kMs = 1'000'000;

std::vector<KeyEvent> decoded(const std::vector<TerminalKey>& keys) { return decodeTerminalKeys(keys, 1000); }

// Names let a failed comparison print words instead of enumerator numbers.
const char* nameOf(Utf8Answer a) {
    switch (a) {
        case Utf8Answer::Waiting: return "waiting";
        case Utf8Answer::Utf8: return "UTF-8";
        case Utf8Answer::Ascii: return "ASCII";
    }
    return "?";
}

TEST(HostTerminalProbe, TheCursorReportDecidesAndIsNoKey) {
    const TerminalCaps xterm = caps("xterm-256color");
    TerminalCaps fromZero = xterm;
    // Without %i the entry's numbers count from 0, so 1;1 here is the same place as 2;2 in the
    // ordinary entry.
    fromZero.cursorReply = "\x1b[%d;%dR";
    const KeyEvent shiftF3 = key(0, 86);
    struct Arrival {
        int ms;
        std::string bytes;
    };
    const struct {
        const char* what;
        // A reference, so the entries above have to outlive the table.
        const TerminalCaps& caps;
        std::vector<Arrival> arrivals;
        int atMs;  // when the answer is asked for, after the last bytes
        Utf8Answer answer;
        std::vector<KeyEvent> keys;
    } cases[] = {
        {"one column on: UTF-8", xterm, {{30, "\x1b[2;2R"}}, 30, Utf8Answer::Utf8, {}},
        {"two columns on: each byte a character", xterm, {{30, "\x1b[2;3R"}}, 30, Utf8Answer::Ascii, {}},
        {"three columns on", xterm, {{30, "\x1b[2;4R"}}, 30, Utf8Answer::Ascii, {}},
        {"another row", xterm, {{30, "\x1b[3;2R"}}, 30, Utf8Answer::Ascii, {}},
        {"counted from 0 where the entry says so", fromZero, {{30, "\x1b[1;1R"}}, 30, Utf8Answer::Utf8, {}},
        {"in pieces, with keys around it",
         xterm,
         {{10, "a\x1b[2"}, {60, ";2"}, {100, "Rb"}},
         100,
         Utf8Answer::Utf8,
         {key('a', 0), key('b', 0)}},
        // The first report is the reply, even a Shift+F3; the next one is
        // the key again.
        {"a second report is a key", xterm, {{30, "\x1b[2;2R\x1b[1;2R"}}, 30, Utf8Answer::Utf8, {shiftF3}},
        {"Shift+F3 first is taken for the reply", xterm, {{30, "\x1b[1;2R"}}, 30, Utf8Answer::Ascii, {}},
        {"no reply yet", xterm, {{30, "x"}}, 1999, Utf8Answer::Waiting, {key('x', 0)}},
        {"no reply in time", xterm, {}, 2001, Utf8Answer::Ascii, {}},
        {"a reply too late is a key", xterm, {{2100, "\x1b[1;2R"}}, 2100, Utf8Answer::Ascii, {shiftF3}},
        {"a lone Esc stays Esc", xterm, {{30, "\x1b"}, {200, ""}}, 200, Utf8Answer::Waiting, {key(27, 1)}},
        {"no report: numbers too long",
         xterm,
         {{30, "\x1b[2;22222R"}},
         30,
         Utf8Answer::Waiting,
         {{KeyAction::PressOnly, {}}}},
    };
    // With the request sent from row 1, column 0, the expected reply is 2;2 counted from 1. A
    // terminal that takes the two bytes as two characters stops a column further and reports 2;3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto probe = Utf8Probe::forEntry(c.caps, 1, 0, 0);
        ASSERT_TRUE(probe);
        // The two bytes C2 B7 are one character in UTF-8. The cursor is placed first, since the
        // report is only meaningful from a known starting place.
        EXPECT_EQ(probe->request(), c.caps.cursorTo(1, 0) + "\xC2\xB7" + c.caps.askCursor);
        KeyReader reader{KeyParser(c.caps.keys)};
        // Reader and probe share one deadline, so a report arriving after it is left among the
        // keys just when the probe stops waiting.
        reader.expectReport(probe->deadline());
        std::vector<TerminalKey> keys;
        for (const Arrival& a : c.arrivals) {
            // Empty bytes stand for time passing alone. That is how the lone Esc of 30 ms becomes
            // a key at 200 ms: nothing followed to make it a sequence.
            const auto got = a.bytes.empty() ? reader.wait(a.ms * kMs) : reader.arrive(a.bytes, a.ms * kMs);
            keys.insert(keys.end(), got.begin(), got.end());
        }
        const auto report = reader.report();
        // Without a report the clock decides: still waiting at 1999 ms, ASCII at 2001 ms. A report
        // at 2100 ms is not handed over by the reader, so that case ends here too.
        const Utf8Answer answer = report ? probe->replied(*report) : probe->unanswered(c.atMs * kMs);
        EXPECT_STREQ(nameOf(answer), nameOf(c.answer));
        EXPECT_EQ(decoded(keys), c.keys);
    }
    // Only where the entry can ask, and its reply has the form read.
    TerminalCaps none = xterm;
    none.askCursor.clear();
    EXPECT_FALSE(Utf8Probe::forEntry(none, 1, 0, 0));
    TerminalCaps other = xterm;
    // Differs from the form read only in its final letter, a small r, and that is enough to be
    // refused.
    other.cursorReply = "\x1b[%i%d;%dr";
    EXPECT_FALSE(Utf8Probe::forEntry(other, 1, 0, 0));
    EXPECT_FALSE(Utf8Probe::forEntry(caps("rxvt"), 1, 0, 0));
}

// Converts before indexing, so that a box character of three UTF-8 bytes fills one cell and not
// three.
void write(ConsoleMemory& m, int row, int col, std::string_view utf8, std::uint8_t attr) {
    const std::string codes = cp437(utf8);
    for (std::size_t i = 0; i < codes.size(); ++i)
        m.cells[0][row][col + static_cast<int>(i)] = Cell{static_cast<std::uint8_t>(codes[i]), attr};
}

TEST(HostTerminalProbe, ThePictureIsWholeAfterTheProbeEitherWay) {
    TerminalCaps plainLeavesSet = caps("xterm-256color");
    // Resets the attributes but does not select the character set, so the picture cannot count on
    // it to end line drawing.
    plainLeavesSet.plain = "\x1b[m";
    const struct {
        const char* what;
        TerminalCaps caps;
        bool latin1;   // the terminal does not decode UTF-8
        bool replies;  // it answers the request
        Utf8Answer answer;
    } cases[] = {
        {"a terminal that decodes UTF-8", caps("xterm-256color"), false, true, Utf8Answer::Utf8},
        {"one that does not", caps("xterm-256color"), true, true, Utf8Answer::Ascii},
        {"one that does not answer", caps("xterm-256color"), false, false, Utf8Answer::Ascii},
        {"UTF-8, an sgr0 that leaves the line drawing set on", plainLeavesSet, false, true, Utf8Answer::Utf8},
        {"the Linux console", caps("linux"), false, true, Utf8Answer::Utf8},
    };
    auto mem = std::make_unique<ConsoleMemory>();
    // Lines and letters alternate in each row, so a set left on or off at the wrong moment garbles
    // a neighbouring cell.
    for (int r = 0; r < kRows; ++r) write(*mem, r, 0, "║ab═╬a", makeAttr(14, 1, false));
    write(*mem, 0, 10, "╔═══╗", makeAttr(15, 4, false));
    // The last cell drawn a line: the line drawing set left on after it.
    write(*mem, 24, 30, "══════════", makeAttr(14, 1, false));
    const ScreenFrame frame = screenFrameOf(*mem);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const TerminalSize size : {TerminalSize{25, 40}, TerminalSize{25, 80}}) {
            SCOPED_TRACE(size.cols);
            TerminalEmulator screen(size.rows, size.cols, c.caps.colourErase);
            if (c.latin1) screen.decodeLatin1();
            const auto probe = Utf8Probe::forEntry(c.caps, 1, 0, 0);
            ASSERT_TRUE(probe);
            // Starts in ASCII because the answer is not known yet; only a UTF-8 answer changes the
            // set later.
            TerminalPicture picture(c.caps, colourDepthFor(true, c.caps.colours), false, TerminalCharset::Ascii);
            screen.apply(probe->request());
            EXPECT_EQ(screen.text(1, 0, 2), c.latin1 ? "Â·" : "· ");
            // Drawn before the reply is read, over the probe's character. The reply is not
            // disturbed by it, as the emulator met the request before these bytes.
            screen.apply(picture.frame(frame, size));
            KeyReader reader{KeyParser(c.caps.keys)};
            reader.expectReport(probe->deadline());
            const std::string replies = screen.replies();
            // No key may come out: the report is the only input, or there is none at all.
            EXPECT_TRUE(reader.arrive(c.replies ? replies : "", 20 * kMs).empty());
            const auto report = reader.report();
            // 2500 ms lies past the deadline, so a silent terminal gets a final answer and not a
            // waiting one.
            const Utf8Answer answer = report ? probe->replied(*report) : probe->unanswered(2500 * kMs);
            EXPECT_STREQ(nameOf(answer), nameOf(c.answer));
            if (answer == Utf8Answer::Utf8) picture.useCharset(TerminalCharset::Utf8);
            screen.apply(picture.frame(frame, size));
            // As the picture drawn in that set from the start.
            const TerminalCharset now = answer == Utf8Answer::Utf8 ? TerminalCharset::Utf8 : TerminalCharset::Ascii;
            TerminalPicture fresh(c.caps, colourDepthFor(true, c.caps.colours), false, now);
            TerminalEmulator want(size.rows, size.cols, c.caps.colourErase);
            want.apply(fresh.frame(frame, size));
            // Compared with a new picture on a new screen, so anything left over from the probe or
            // the first set shows as a difference.
            EXPECT_EQ(screen.differenceFrom(want, true), "") << screen.dump();
            EXPECT_TRUE(screen.unknown().empty()) << testing::PrintToString(screen.unknown());
            // The wider terminal may place the picture elsewhere or widen its cells, so positions
            // are worked out from the placement.
            const ScreenPlacement at = placeScreen(size.rows, size.cols);
            EXPECT_EQ(screen.text(at.top + 1, at.left, 1), now == TerminalCharset::Utf8 ? "║" : "│");
            // A later change draws in the same set.
            ScreenFrame later = frame;
            // This cell held the letter a. Turning it into a line tests that the set is still
            // tracked rightly after the switch.
            later.cells[2][1] = Cell{static_cast<std::uint8_t>(cp437("═")[0]), makeAttr(14, 1, false)};
            screen.apply(picture.frame(later, size));
            EXPECT_EQ(screen.text(at.top + 2, at.left + at.cellWidth, 1), now == TerminalCharset::Utf8 ? "═" : "─");
        }
    }
}

}  // namespace
}  // namespace zel
