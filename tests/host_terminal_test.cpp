// The terminal's own side of the host: its terminfo entries, the keys read
// from its bytes, and the bytes of a frame.
#include <gtest/gtest.h>

#include <memory>

#include "host/terminal/terminal_caps.h"
#include "host/terminal/terminal_keyboard.h"
#include "host/terminal/terminal_picture.h"

namespace zel {
namespace {

TerminalCaps caps(const char* term) {
    auto loaded = loadTerminalCaps(term);
    if (!loaded) ADD_FAILURE() << loaded.failure().reason;
    return loaded ? std::move(*loaded) : TerminalCaps{};
}

TEST(HostTerminal, EntriesThatCannotBeDrivenSayWhy) {
    for (const auto& [term, why] : {std::pair{"dumb", "the terminal type dumb cannot place the cursor"},
                                    std::pair{"no-such-terminal", "the terminal type no-such-terminal is unknown"}}) {
        const auto loaded = loadTerminalCaps(term);
        ASSERT_FALSE(loaded) << term;
        EXPECT_EQ(loaded.failure().reason, why);
    }
}

TEST(HostTerminal, EntriesGiveTheirControlStringsWithoutPadding) {
    const TerminalCaps xterm = caps("xterm-256color");
    EXPECT_EQ(xterm.colours, 256);
    EXPECT_EQ(xterm.foreground[11], "\x1b[93m");
    EXPECT_EQ(xterm.background[4], "\x1b[44m");
    EXPECT_EQ(xterm.cursorTo(12, 40), "\x1b[13;41H");
    EXPECT_TRUE(xterm.colourErase);
    EXPECT_FALSE(xterm.lastColumnWraps);
    const TerminalCaps vt100 = caps("vt100");
    EXPECT_EQ(vt100.colours, 0);
    EXPECT_EQ(vt100.clearAll, "\x1b[H\x1b[J");  // "$<50>" left out
    EXPECT_EQ(vt100.cursorTo(0, 0), "\x1b[1;1H");
    EXPECT_EQ(caps("linux").noColourVideo & 16, 16);  // no dim with colours
}

TEST(HostTerminal, CursorMotionsAsTheEntrySpellsThem) {
    // The ANSI motion is written by the display itself; any other through
    // the entry's own string.
    const struct {
        const char* term;
        bool ansi;
        int row, col;
        const char* motion;
    } cases[] = {
        {"xterm-256color", true, 0, 0, "\x1b[1;1H"},
        {"xterm-256color", true, 24, 79, "\x1b[25;80H"},
        {"xterm-256color", true, 99, 199, "\x1b[100;200H"},
        {"vt100", true, 8, 9, "\x1b[9;10H"},
        {"linux", true, 3, 70, "\x1b[4;71H"},
        {"screen", true, 12, 40, "\x1b[13;41H"},
        {"vt52", false, 2, 5, "\x1bY\"%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        const TerminalCaps t = caps(c.term);
        EXPECT_EQ(t.ansiCursorMotion, c.ansi);
        EXPECT_EQ(t.cursorTo(c.row, c.col), c.motion);
    }
}

// Parses bytes as they come, some still to come (final false) or all there.
std::vector<TerminalInput> parsed(const KeyParser& parser, std::string_view bytes, bool final, std::size_t* taken,
                                  std::size_t most = 100) {
    std::vector<TerminalInput> out;
    *taken = parser.parse(bytes, final, most, out);
    return out;
}

TEST(HostTerminal, BytesBecomeKeysAndCharacters) {
    using In = TerminalInput;
    const KeyParser parser(caps("xterm-256color").keys);
    struct Case {
        std::string bytes;
        bool final;
        std::vector<In> inputs;
        std::size_t taken;
    } cases[] = {
        {"\x1bOP", false, {In::key("KEY_F(1)")}, 3},
        {"\x1b[1;5D", false, {In::key("kLFT5")}, 6},
        {"\x1b[15;2~", false, {In::key("KEY_F(17)")}, 7},
        {"\x1bOA\x1bOB", false, {In::key("KEY_UP"), In::key("KEY_DOWN")}, 6},
        // Unfinished: waits for the rest; once nothing more comes, as it is.
        {"a\x1b", false, {In::ch(U'a')}, 1},
        {"\x1bO", false, {}, 0},
        {"\x1bO", true, {In::ch(27), In::ch(U'O')}, 2},
        {"\x1b", true, {In::ch(27)}, 1},
        // Alt: Esc and a character, or Esc and a key.
        {"\x1bx", false, {In::ch(27), In::ch(U'x')}, 2},
        {"\x1b\x1bOA", false, {In::ch(27), In::key("KEY_UP")}, 4},
        // An escape sequence the entry does not have: its bytes.
        {"\x1b[200~", false, {In::ch(27), In::ch(U'['), In::ch(U'2'), In::ch(U'0'), In::ch(U'0'), In::ch(U'~')}, 6},
        // UTF-8, and bytes that are no character dropped.
        {"\xc3\xa9\xe2\x96\x91", false, {In::ch(U'é'), In::ch(U'░')}, 5},
        {"\xc3", false, {}, 0},
        {"\xc3", true, {}, 1},
        {"\xe9\xe9\xe9\x61", true, {In::ch(U'a')}, 4},
        {"\xff\x80\xc0\xaf\xed\xa0\x80\x62", true, {In::ch(U'b')}, 8},
        {"\r\x7f\x03", false, {In::ch(13), In::key("KEY_BACKSPACE"), In::ch(3)}, 3},
    };
    for (const Case& c : cases) {
        std::size_t taken = 0;
        EXPECT_EQ(parsed(parser, c.bytes, c.final, &taken), c.inputs) << testing::PrintToString(c.bytes);
        EXPECT_EQ(taken, c.taken) << testing::PrintToString(c.bytes);
    }
    std::size_t taken = 0;
    EXPECT_EQ(parsed(parser, "abc", false, &taken, 2), (std::vector{In::ch(U'a'), In::ch(U'b')}));
    EXPECT_EQ(taken, 2u);
}

class HostTerminalFrames : public testing::Test {
protected:
    void SetUp() override {
        xterm_ = caps("xterm-256color");
        picture_ = std::make_unique<TerminalPicture>(xterm_, ColourDepth::Sixteen);
    }
    const std::string& next() { return picture_->frame(screenFrameOf(*mem_), size_); }
    void put(int row, int col, std::uint8_t ch, std::uint8_t attr) { mem_->cells[0][row][col] = Cell{ch, attr}; }

    TerminalCaps xterm_;
    std::unique_ptr<TerminalPicture> picture_;
    std::unique_ptr<ConsoleMemory> mem_ = std::make_unique<ConsoleMemory>();
    TerminalSize size_{25, 80};
};

TEST_F(HostTerminalFrames, AFrameSendsOnlyWhatChanged) {
    const std::string plain = "\x1b(B\x1b[m";
    // The first frame: the screen erased in the border's colours, the
    // cursor hidden.
    EXPECT_EQ(next(), plain + "\x1b[37m\x1b[40m\x1b[H\x1b[2J\x1b[?25l");
    EXPECT_EQ(next(), "");  // nothing changed
    // Yellow on blue at row 13, column 21: two terminal columns.
    put(12, 20, 'A', makeAttr(14, 1, false));
    EXPECT_EQ(next(), "\x1b[13;41H\x1b[93m\x1b[44mA ");
    // The cell after it: no motion, no colours.
    put(12, 21, 205, makeAttr(14, 1, false));
    EXPECT_EQ(next(), "\xe2\x95\x90\xe2\x95\x90");
    // Blinking: the attributes afresh, then the colours.
    put(12, 22, 'B', makeAttr(14, 1, true));
    EXPECT_EQ(next(), plain + "\x1b[5m\x1b[93m\x1b[44mB ");
    // Only the foreground changes.
    put(3, 0, 'C', makeAttr(15, 1, true));
    EXPECT_EQ(next(), "\x1b[4;1H\x1b[97mC ");
    // The cell blank again: the rest of the row erased in its colours.
    put(3, 0, ' ', makeAttr(7, 0, false));
    EXPECT_EQ(next(), "\x1b[4;1H" + plain + "\x1b[37m\x1b[40m\x1b[K");
    // The cursor shown: placed, and the block (which shows it by itself).
    mem_->cursor[0] = PageCursor{5, 3};
    mem_->cursorShown.store(true);
    EXPECT_EQ(next(), "\x1b[5;5H\x1b[?12;25h");
}

TEST_F(HostTerminalFrames, AClearedPageIsOneErase) {
    next();
    for (int c = 0; c < kCols; ++c) put(7, c, 'x', makeAttr(2, 0, false));
    next();
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) put(r, c, ' ', makeAttr(7, 4, false));
    EXPECT_EQ(next(), "\x1b[37m\x1b[41m\x1b[H\x1b[2J");
}

TEST_F(HostTerminalFrames, ASizeThatChangedDrawsEverythingAnew) {
    put(0, 0, 'Z', makeAttr(7, 0, false));
    next();
    // Wider: centred, the margins erased in the border's colours first.
    size_ = {30, 100};
    const std::string frame = next();
    EXPECT_TRUE(frame.starts_with("\x1b(B\x1b[m\x1b[37m\x1b[40m\x1b[H\x1b[2J")) << testing::PrintToString(frame);
    EXPECT_NE(frame.find("\x1b[3;11HZ "), std::string::npos) << testing::PrintToString(frame);
    // Too small: the request, no picture.
    size_ = {20, 30};
    const std::string small = next();
    EXPECT_NE(small.find("This terminal"), std::string::npos) << testing::PrintToString(small);
    EXPECT_EQ(small.find('Z'), std::string::npos);
}

}  // namespace
}  // namespace zel
