// The terminal's frames while the program writes: whichever of the frame's
// reads of the console memory a change comes between, and however late its
// generation is bumped, the terminal ends up showing the console's picture
// exactly as a terminal drawn afresh shows it, in each kind of terminal,
// in UTF-8 and in ASCII alone (the line drawing set turned on and off).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "console/cp437.h"
#include "console/screen_frame.h"
#include "host/terminal/terminal_caps.h"
#include "host/terminal/terminal_layout.h"
#include "host/terminal/terminal_picture.h"
#include "tests/terminal_emulator.h"
#include "tests/terminal_entry.h"

namespace zel {
namespace {

const char* const kTerminals[] = {"xterm-256color", "linux", "putty", "screen", "vt100"};
const TerminalSize kSizes[] = {{25, 40}, {30, 100}};

ColourDepth depthOf(const TerminalCaps& t) { return colourDepthFor(t.colours > 0, t.colours); }

void write(ConsoleMemory& m, int page, int row, int col, std::string_view utf8, std::uint8_t attr) {
    const std::string codes = cp437(utf8);
    for (std::size_t i = 0; i < codes.size(); ++i)
        m.cells[page][row][col + static_cast<int>(i)] = Cell{static_cast<std::uint8_t>(codes[i]), attr};
}

// Something like the playing field: boxes whose rows end blank, coloured
// runs, a blinking word.
void field(ConsoleMemory& m) {
    const std::uint8_t box = makeAttr(14, 1, false);
    write(m, 0, 0, 12, "╔══╦═╦══╗", box);
    write(m, 0, 1, 12, "║12║+║34║", box);
    write(m, 0, 2, 12, "╚══╩═╩══╝", box);
    write(m, 0, 5, 0, "║+ ADD +║", makeAttr(15, 4, false));
    write(m, 0, 10, 30, "ADD", makeAttr(12, 0, true));
    write(m, 0, 24, 0, "F1 = HELP", makeAttr(0, 7, false));
    for (int c = 0; c < kCols; ++c) m.cells[0][20][c] = Cell{' ', makeAttr(7, 2, false)};
}

struct Change {
    const char* what;
    std::function<void(ConsoleMemory&)> apply;
};

const Change kChanges[] = {
    {"a box's edge at the end of a blank row",
     [](ConsoleMemory& m) { write(m, 0, 3, 28, "╔═════╗", makeAttr(15, 0, false)); }},
    {"a box's bottom edge at the end of a row",
     [](ConsoleMemory& m) { write(m, 0, 2, 30, "╚═════╝", makeAttr(15, 0, false)); }},
    {"a row's glyphs gone",
     [](ConsoleMemory& m) {
         for (int c = 0; c < kCols; ++c) m.cells[0][1][c] = Cell{' ', makeAttr(7, 0, false)};
     }},
    {"a row's blank end in another colour",
     [](ConsoleMemory& m) {
         for (int c = 20; c < kCols; ++c) m.cells[0][20][c] = Cell{' ', makeAttr(7, 4, false)};
     }},
    {"the page cleared in a colour",
     [](ConsoleMemory& m) {
         for (auto& row : m.cells[0])
             for (auto& c : row) c = Cell{' ', makeAttr(7, 1, false)};
     }},
    {"the page cleared and written",
     [](ConsoleMemory& m) {
         for (auto& row : m.cells[0])
             for (auto& c : row) c = Cell{' ', makeAttr(7, 0, false)};
         write(m, 0, 12, 15, "Please Wait!", makeAttr(15, 0, true));
     }},
    {"another page shown",
     [](ConsoleMemory& m) {
         write(m, 2, 0, 0, "HELP", makeAttr(11, 1, false));
         m.visiblePage = 2;
     }},
    {"the cursor shown and moved",
     [](ConsoleMemory& m) {
         write(m, 0, 1, 13, "7", makeAttr(14, 1, false));
         m.cursor[0] = PageCursor{2, 15};
         m.cursorShown = true;
     }},
    {"the border's colour", [](ConsoleMemory& m) { m.borderColor = 4; }},
};

// The memory's reads as a frame's copy makes them, counted: before read
// number writeAt the change is written, before read number bumpAt the
// generation bumped, as a program does after its writes.
class ChangingReads {
public:
    ChangingReads(ConsoleMemory& memory, const Change& change, int writeAt, int bumpAt)
        : mem_(memory), reads_(memory), change_(change), writeAt_(writeAt), bumpAt_(bumpAt) {}

    std::uint32_t generation() { return step(), reads_.generation(); }
    int visiblePage() { return step(), reads_.visiblePage(); }
    void row(int page, int r, Cell (&out)[kCols]) { step(), reads_.row(page, r, out); }
    bool cursorShown() { return step(), reads_.cursorShown(); }
    PageCursor cursor(int page) { return step(), reads_.cursor(page); }
    int cursorStart() { return step(), reads_.cursorStart(); }
    int cursorEnd() { return step(), reads_.cursorEnd(); }
    int border() { return step(), reads_.border(); }
    int count() const { return count_; }

private:
    void step() {
        ++count_;
        if (count_ == writeAt_) change_.apply(mem_);
        if (count_ == bumpAt_) mem_.screenGeneration.fetch_add(1);
    }
    ConsoleMemory& mem_;
    MemoryReads reads_;
    const Change& change_;
    int writeAt_;
    int bumpAt_;
    int count_ = 0;
};

// The terminal as it shows the memory when drawn afresh.
TerminalEmulator drawnAfresh(const TerminalCaps& t, const ConsoleMemory& m, TerminalSize size,
                             TerminalCharset charset = TerminalCharset::Utf8) {
    TerminalPicture picture(t, depthOf(t), false, charset);
    TerminalEmulator screen(size.rows, size.cols, t.colourErase);
    screen.apply(picture.frame(screenFrameOf(m), size));
    return screen;
}

int readsOfOneCopy() {
    ConsoleMemory m;
    const Change none{"nothing", [](ConsoleMemory&) {}};
    ChangingReads reads(m, none, 0, 0);
    ScreenFrame frame;
    copyScreenFrameWith(reads, frame);
    return reads.count();
}

TEST(HostTerminalWhileWritten, AChangeBetweenAnyTwoReadsEndsInTheConsolesPicture) {
    // Up to the last read of the second copy: one change makes a copy
    // taken again at most once.
    const int reads = readsOfOneCopy() * 2 + 1;
    constexpr int kNever = 1 << 30;
    for (const char* term : kTerminals) {
        const TerminalCaps t = caps(term);
        for (int at = 0; at < 4; ++at) {
            const TerminalSize size = kSizes[at % 2];
            const TerminalCharset charset = at < 2 ? TerminalCharset::Utf8 : TerminalCharset::Ascii;
            for (const Change& change : kChanges) {
                auto final = std::make_unique<ConsoleMemory>();
                field(*final);
                change.apply(*final);
                const TerminalEmulator expected = drawnAfresh(t, *final, size, charset);
                ASSERT_TRUE(expected.unknown().empty()) << term << ": " << testing::PrintToString(expected.unknown());
                for (int writeAt = 1; writeAt <= reads; ++writeAt) {
                    for (const int lag : {0, 1, 5, kNever}) {
                        SCOPED_TRACE(testing::Message()
                                     << term << " " << size.rows << "x" << size.cols
                                     << (charset == TerminalCharset::Ascii ? " in ASCII, " : ", ") << change.what
                                     << ", written before read " << writeAt << ", bumped " << lag << " reads later");
                        auto mem = std::make_unique<ConsoleMemory>();
                        field(*mem);
                        TerminalPicture picture(t, depthOf(t), false, charset);
                        TerminalEmulator screen(size.rows, size.cols, t.colourErase);
                        screen.apply(picture.frame(screenFrameOf(*mem), size));
                        ChangingReads changing(*mem, change, writeAt, lag == kNever ? kNever : writeAt + lag);
                        ScreenFrame during;
                        copyScreenFrameWith(changing, during);
                        screen.apply(picture.frame(during, size));
                        if (changing.count() < writeAt) change.apply(*mem);  // after this frame's copy
                        mem->screenGeneration.fetch_add(1);
                        // The change's notice: the host draws again.
                        screen.apply(picture.frame(screenFrameOf(*mem), size));
                        ASSERT_EQ(screen.differenceFrom(expected, final->cursorShown), "") << screen.dump();
                        ASSERT_TRUE(screen.unknown().empty()) << testing::PrintToString(screen.unknown());
                        // Drawn, nothing more to send.
                        ASSERT_EQ(picture.frame(screenFrameOf(*mem), size), "");
                    }
                }
            }
        }
    }
}

TEST(HostTerminalWhileWritten, AProgramWritingAllTheTimeIsDrawnWhenItStops) {
    // Each read finds a new cell written and the generation moved: every
    // try of the copy is torn, the last one drawn as it is.
    struct EveryRead {
        ConsoleMemory& mem;
        MemoryReads reads{mem};
        int count = 0;
        void step() {
            ++count;
            mem.cells[0][count % kRows][(count * 7) % kCols] =
                Cell{static_cast<std::uint8_t>('a' + count % 26), makeAttr(count % 16, count % 8, false)};
            mem.screenGeneration.fetch_add(1);
        }
        std::uint32_t generation() { return step(), reads.generation(); }
        int visiblePage() { return step(), reads.visiblePage(); }
        void row(int page, int r, Cell (&out)[kCols]) { step(), reads.row(page, r, out); }
        bool cursorShown() { return step(), reads.cursorShown(); }
        PageCursor cursor(int page) { return step(), reads.cursor(page); }
        int cursorStart() { return step(), reads.cursorStart(); }
        int cursorEnd() { return step(), reads.cursorEnd(); }
        int border() { return step(), reads.border(); }
    };
    for (const char* term : kTerminals) {
        SCOPED_TRACE(term);
        const TerminalCaps t = caps(term);
        const TerminalSize size{25, 40};
        auto mem = std::make_unique<ConsoleMemory>();
        field(*mem);
        TerminalPicture picture(t, depthOf(t));
        TerminalEmulator screen(size.rows, size.cols, t.colourErase);
        for (int frame = 0; frame < 20; ++frame) {
            EveryRead reads{*mem};
            reads.count = frame * 1000;
            ScreenFrame during;
            copyScreenFrameWith(reads, during);
            screen.apply(picture.frame(during, size));
        }
        screen.apply(picture.frame(screenFrameOf(*mem), size));
        const TerminalEmulator expected = drawnAfresh(t, *mem, size);
        ASSERT_EQ(screen.differenceFrom(expected, false), "") << screen.dump();
        // What shows is the console's text, cell by cell.
        const ScreenFrame now = screenFrameOf(*mem);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                const Cell cell = now.cells[r][c];
                const char32_t glyph =
                    cellStyle(cell.attr, depthOf(t)).blankGlyph ? U' ' : cellGlyphs(cell.ch, false).first;
                ASSERT_EQ(screen.at(r, c).glyph, glyph) << "row " << r << ", column " << c;
            }
    }
}

TEST(HostTerminalAnySize, AHugeTerminalCostsNoMoreThanAFewScreensAndShrinkingBackDrawsAtOnce) {
    // A pty may say any size up to 65,535 x 65,535: the host draws the
    // picture and its margins out to the picture's own size around it.
    auto mem = std::make_unique<ConsoleMemory>();
    field(*mem);
    mem->borderColor = 1;
    const ScreenFrame now = screenFrameOf(*mem);
    for (const char* term : {"xterm-256color", "screen", "vt100"}) {
        SCOPED_TRACE(term);
        const TerminalCaps t = caps(term);
        TerminalPicture picture(t, depthOf(t));
        for (const TerminalSize huge :
             {TerminalSize{65535, 65535}, TerminalSize{10000, 10000}, TerminalSize{60, 400}}) {
            const std::size_t bytes = picture.frame(now, huge).size();
            EXPECT_LT(bytes, 64u * 1024) << huge.rows << " x " << huge.cols;
        }
        // Back to 40 x 25: the whole picture in the next frame.
        const TerminalSize small{25, 40};
        TerminalEmulator screen(small.rows, small.cols, t.colourErase);
        screen.apply(picture.frame(now, small));
        EXPECT_EQ(screen.differenceFrom(drawnAfresh(t, *mem, small), false), "") << screen.dump();
    }
}

TEST(HostTerminalBlinking, WhereTheTerminalCannotBeTrustedToBlinkThePictureBlinksItself) {
    // PuTTY shows the blink attribute as a bright background (or nothing):
    // the word is drawn and blanked by turns, never with the attribute.
    const TerminalCaps t = caps("putty");
    auto mem = std::make_unique<ConsoleMemory>();
    write(*mem, 0, 10, 30, "ADD", makeAttr(12, 0, true));
    write(*mem, 0, 11, 30, "SUM", makeAttr(12, 0, false));
    const ScreenFrame now = screenFrameOf(*mem);
    const TerminalSize size{25, 40};
    TerminalPicture picture(t, depthOf(t), true);
    TerminalEmulator screen(size.rows, size.cols, t.colourErase);
    for (const bool on : {true, false, true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        screen.apply(picture.frame(now, size, on));
        EXPECT_EQ(screen.text(10, 30, 3), on ? "ADD" : "   ");
        EXPECT_EQ(screen.text(11, 30, 3), "SUM");
        EXPECT_EQ(screen.at(10, 30).attributes & 8, 0) << "no blink attribute";
        EXPECT_EQ(screen.at(10, 31).background, screen.at(10, 29).background);
        EXPECT_TRUE(picture.blinksNow());
    }
    // Nothing blinking on the screen: no flip to wait for.
    write(*mem, 0, 10, 30, "ADD", makeAttr(12, 0, false));
    screen.apply(picture.frame(screenFrameOf(*mem), size, false));
    EXPECT_EQ(screen.text(10, 30, 3), "ADD");
    EXPECT_FALSE(picture.blinksNow());
    // Elsewhere the terminal's own blink attribute, in every phase.
    const TerminalCaps xterm = caps("xterm-256color");
    TerminalPicture trusted(xterm, ColourDepth::Sixteen);
    EXPECT_NE(trusted.frame(now, size, false).find("\x1b[5m"), std::string::npos);
    EXPECT_FALSE(trusted.blinksNow());
}

}  // namespace
}  // namespace zel
