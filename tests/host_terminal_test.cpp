// The terminal's own side of the host: its terminfo entries and the bytes
// of a frame (its keys: host_keys_test.cpp).
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>

#include "base/unique_fd.h"
#include "console/text_colours.h"
#include "host/terminal/fixed_colours.h"
#include "host/terminal/terminal_caps.h"
#include "host/terminal/terminal_display.h"
#include "host/terminal/terminal_layout.h"
#include "host/terminal/terminal_picture.h"

#include "tests/terminal_entry.h"

namespace zel {
namespace {

TEST(HostTerminal, EntriesThatCannotBeDrivenSayWhy) {
    for (const auto& [term, why] : {std::pair{"dumb", "the terminal type dumb cannot place the cursor"},
                                    std::pair{"no-such-terminal",
                                              "the terminal type no-such-terminal is unknown here: start the game "
                                              "with TERM=xterm-256color, or install the package with its terminfo "
                                              "entry (ncurses-term, or the terminal's own)"}}) {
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

TEST(HostTerminal, WhatAnEarlierProgramLeftIsUndoneInTheEntrysStrings) {
    // Insert mode, the character set, the scroll region over the whole
    // screen, origin mode.
    const struct {
        const char* term;
        const char* undone;
    } cases[] = {
        {"xterm-256color", "\x1b[4l\x1b(B\x1b(B\x1b[1;25r\x1b[?6l"},
        {"linux", "\x1b[4l\x0f\x1b(B\x1b[1;25r\x1b[?6l"},
        {"putty", "\x1b[4l\x0f\x1b(B\x1b[1;25r\x1b[?6l"},
        {"vt100", "\x0f\x1b(B\x1b[1;25r\x1b[?6l"},  // no insert mode
    };
    for (const auto& c : cases) EXPECT_EQ(caps(c.term).leftoversUndone(25), c.undone) << c.term;
}

TEST(HostTerminal, TheSixteenColoursAreFixedWhereTheTerminalHasFixedOnes) {
    // The nearest of the indexes 16-255 to each colour of the palette.
    const int nearest[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(nearestFixedColour(textRgb(c)), nearest[c]) << c;
    // By the entry's colours and COLORTERM; eight or sixteen stay themed.
    const struct {
        const char* term;
        const char* colorterm;
        ColourKind kind;
        int yellow;                // the ANSI number yellow (14) is sent as: 3 in bold where 8 colours
        const char* yellowOnBlue;  // with the background blue (1)
    } cases[] = {
        {"xterm-256color", nullptr, ColourKind::Indexed256, 11, "\x1b[38;5;227m\x1b[48;5;19m"},
        {"xterm-256color", "truecolor", ColourKind::Direct, 11, "\x1b[38;2;255;255;85m\x1b[48;2;0;0;170m"},
        {"xterm-direct", nullptr, ColourKind::Direct, 11, "\x1b[38:2::255:255:85m\x1b[48:2::0:0:170m"},
        {"linux", nullptr, ColourKind::Themed, 3, "\x1b[33m\x1b[44m"},
        // An entry of eight colours, COLORTERM saying direct: sixteen.
        {"putty", "24bit", ColourKind::Direct, 11, "\x1b[38;2;255;255;85m\x1b[48;2;0;0;170m"},
        {"vt100", "truecolor", ColourKind::Themed, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        TerminalCaps t = caps(c.term);
        EXPECT_EQ(colourKindFor(t, c.colorterm), c.kind);
        useFixedColours(t, colourKindFor(t, c.colorterm));
        EXPECT_EQ(
            t.foreground[static_cast<std::size_t>(c.yellow)] + t.background[static_cast<std::size_t>(ansiColour(1))],
            c.yellowOnBlue);
    }
}

TEST(HostTerminal, AWaitTakesEveryDescriptorItIsGiven) {
    // More of the host's descriptors than a fixed table would hold: the
    // one that is ready is the one the wait reports, wherever it stands.
    constexpr int kPipes = 12;
    std::vector<UniqueFd> ends;
    std::vector<pollfd> fds;
    for (int i = 0; i < kPipes; ++i) {
        int p[2];
        ASSERT_EQ(pipe(p), 0);
        ends.emplace_back(p[0]);
        ends.emplace_back(p[1]);
        fds.push_back(pollfd{p[0], POLLIN, 0});
    }
    for (const int ready : {0, 7, kPipes - 1}) {
        SCOPED_TRACE(ready);
        ASSERT_EQ(write(ends[static_cast<std::size_t>(2 * ready + 1)].get(), "x", 1), 1);
        TerminalDisplay display;
        (void)display.wait(fds, 5000);
        for (int i = 0; i < kPipes; ++i)
            EXPECT_EQ(fds[static_cast<std::size_t>(i)].revents, i == ready ? POLLIN : 0) << "descriptor " << i;
        char byte = 0;
        ASSERT_EQ(read(ends[static_cast<std::size_t>(2 * ready)].get(), &byte, 1), 1);
    }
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
