// A terminal that takes ASCII alone (a C locale, a login that forwarded
// none): the boxes in the entry's line drawing set where it has one, the
// nearest ASCII where it has none, ordinary text in the ordinary set, only
// bytes below 128, and the set off again when the terminal is given back.
// Under UTF-8 every glyph as it was.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "console/cp437.h"
#include "console/screen_frame.h"
#include "host/terminal/ascii_glyphs.h"
#include "host/terminal/locale_charset.h"
#include "host/terminal/terminal_caps.h"
#include "host/terminal/terminal_give_back.h"
#include "host/terminal/terminal_layout.h"
#include "host/terminal/terminal_picture.h"
#include "tests/terminal_emulator.h"
#include "tests/terminal_entry.h"

namespace zel {
namespace {

// An entry of the kind without an alternate character set.
TerminalCaps withoutLineDrawing(const char* term) {
    TerminalCaps t = caps(term);
    t.lineChars.clear();
    t.charsetOn.clear();
    t.charsetOff.clear();
    t.charsetEnable.clear();
    return t;
}

ColourDepth depthOf(const TerminalCaps& t) { return colourDepthFor(t.colours > 0, t.colours); }

void write(ConsoleMemory& m, int row, int col, std::string_view utf8, std::uint8_t attr) {
    const std::string codes = cp437(utf8);
    for (std::size_t i = 0; i < codes.size(); ++i)
        m.cells[0][row][col + static_cast<int>(i)] = Cell{static_cast<std::uint8_t>(codes[i]), attr};
}

std::string nonAscii(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return "byte " + std::to_string(i) + " is above 127";
    return {};
}

// Lines, corners, tees and a cross, double and single, ordinary lower case
// letters between them (which the line drawing set would show as lines),
// a block, a shade, an accented letter, a pound sign, plus-minus.
constexpr std::string_view kRow = "╔═╦╗║ab║┼─█▒é£±";

TEST(HostTerminalAscii, TheConsolesGlyphsInTheEntrysLineDrawingOrTheNearestAscii) {
    const struct {
        const char* what;
        TerminalCaps caps;
        TerminalCharset charset;
        const char* shown;      // as the terminal shows it, one column a cell
        const char* framed;     // "║ab║"
        const char* shownWide;  // "╔═╗█▐", two columns a cell
    } cases[] = {
        // xterm has no solid block (0) in its set: its checker board.
        {"xterm-256color", caps("xterm-256color"), TerminalCharset::Ascii, "┌─┬┐│ab│┼─▒▒eL+", "│ab│", "┌───┐ ▒▒ ▒"},
        {"linux", caps("linux"), TerminalCharset::Ascii, "┌─┬┐│ab│┼─█▒eL+", "│ab│", "┌───┐ ██ █"},
        {"putty", caps("putty"), TerminalCharset::Ascii, "┌─┬┐│ab│┼─▒▒eL+", "│ab│", "┌───┐ ▒▒ ▒"},
        {"screen", caps("screen"), TerminalCharset::Ascii, "┌─┬┐│ab│┼─█▒eL+", "│ab│", "┌───┐ ██ █"},
        {"vt100", caps("vt100"), TerminalCharset::Ascii, "┌─┬┐│ab│┼─▒▒eL+", "│ab│", "┌───┐ ▒▒ ▒"},
        // acsc naming PC codes above 127 only: nothing of it can be sent.
        {"ansi", caps("ansi"), TerminalCharset::Ascii, "+=++|ab|+-#:eL+", "|ab|", "+===+ ## #"},
        {"an entry without line drawing", withoutLineDrawing("xterm-256color"), TerminalCharset::Ascii,
         "+=++|ab|+-#:eL+", "|ab|", "+===+ ## #"},
        {"xterm-256color in UTF-8", caps("xterm-256color"), TerminalCharset::Utf8, "╔═╦╗║ab║┼─█▒é£±", "║ab║",
         "╔═══╗ ██ █"},
        {"linux in UTF-8", caps("linux"), TerminalCharset::Utf8, "╔═╦╗║ab║┼─█▒é£±", "║ab║", "╔═══╗ ██ █"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int length = static_cast<int>(cp437(kRow).size());
        auto mem = std::make_unique<ConsoleMemory>();
        write(*mem, 3, 5, kRow, makeAttr(14, 1, false));
        write(*mem, 4, 5, "║ab║", makeAttr(15, 4, false));
        write(*mem, 5, 5, "╔═╗█▐", makeAttr(7, 0, false));
        for (const TerminalSize size : {TerminalSize{25, 40}, TerminalSize{25, 80}}) {
            SCOPED_TRACE(size.cols);
            const ScreenPlacement at = placeScreen(size.rows, size.cols);
            TerminalPicture picture(c.caps, depthOf(c.caps), false, c.charset);
            TerminalEmulator screen(size.rows, size.cols, c.caps.colourErase);
            const std::string& bytes = picture.frame(screenFrameOf(*mem), size);
            if (c.charset == TerminalCharset::Ascii) {
                EXPECT_EQ(nonAscii(bytes), "");
            }
            screen.apply(bytes);
            EXPECT_TRUE(screen.unknown().empty()) << testing::PrintToString(screen.unknown());
            const auto text = [&](int row, int cells) {
                std::string shown;
                for (int col = 0; col < cells * at.cellWidth; col += at.cellWidth)
                    shown += screen.text(at.top + row, at.left + 5 * at.cellWidth + col, 1);
                return shown;
            };
            EXPECT_EQ(text(3, length), c.shown);
            EXPECT_EQ(text(4, 4), c.framed);
            if (at.cellWidth == 2) {
                EXPECT_EQ(screen.text(at.top + 5, at.left + 10, 10), c.shownWide);
            }
            // A later frame changes a letter between two lines: it is drawn
            // in the ordinary set, whatever the last frame left on.
            write(*mem, 4, 6, "c", makeAttr(15, 4, false));
            screen.apply(picture.frame(screenFrameOf(*mem), size));
            EXPECT_EQ(screen.text(at.top + 4, at.left + 6 * at.cellWidth, 1), "c");
            write(*mem, 4, 6, "a", makeAttr(15, 4, false));
            // Giving the terminal back leaves the ordinary set: the shell's
            // text after it is ordinary text.
            screen.apply(giveBackSequence(c.caps, size.rows - 1) + "lqk");
            EXPECT_EQ(screen.text(size.rows - 1, 0, 3), "lqk");
            EXPECT_TRUE(screen.unknown().empty()) << testing::PrintToString(screen.unknown());
        }
    }
}

TEST(HostTerminalAscii, TheLineDrawingSetIsOffAfterSgr0AndGivingBackWhereTheEntrysSgr0LeavesItOn) {
    // An entry whose sgr0 does not shift in: the picture turns the set off
    // itself before ordinary text, and the give-back does.
    TerminalCaps t = caps("linux");
    t.plain = "\x1b[m";
    auto mem = std::make_unique<ConsoleMemory>();
    write(*mem, 0, 0, "║ab║", makeAttr(14, 1, false));
    write(*mem, 1, 0, "xy", makeAttr(15, 4, false));
    write(*mem, 24, 37, "══╝", makeAttr(14, 1, true));
    const TerminalSize size{25, 40};
    TerminalPicture picture(t, ColourDepth::Sixteen, false, TerminalCharset::Ascii);
    TerminalEmulator screen(size.rows, size.cols, t.colourErase);
    screen.apply(picture.frame(screenFrameOf(*mem), size));
    EXPECT_EQ(screen.text(0, 0, 4), "│ab│");
    EXPECT_EQ(screen.text(1, 0, 2), "xy");
    EXPECT_EQ(screen.text(24, 37, 2), "──");
    screen.apply(giveBackSequence(t, 24) + "xq");
    EXPECT_EQ(screen.text(24, 0, 2), "xq");
}

TEST(HostTerminalAscii, EveryGlyphOfTheConsoleHasAnAsciiCharacter) {
    for (int code = 1; code < 256; ++code) {
        const AsciiGlyph g = asciiGlyph(cp437ToUnicode(static_cast<std::uint8_t>(code)));
        EXPECT_TRUE(g.ascii >= 0x20 && g.ascii < 0x7F) << code;
        if (code >= 32 && code < 127) {
            EXPECT_EQ(g.ascii, static_cast<char>(code)) << code;
        }
    }
    // Every line of the boxes has a line drawing name, double as single.
    for (const auto& [glyphs, name] : {std::pair{U"═─", 'q'},
                                       {U"║│", 'x'},
                                       {U"╔┌╒╓", 'l'},
                                       {U"╝┘╛╜", 'j'},
                                       {U"╬┼╪╫", 'n'},
                                       {U"╦┬╤╥", 'w'},
                                       {U"░▒▓", 'a'},
                                       {U"█▄▀▌▐■", '0'}})
        for (const char32_t* g = glyphs; *g != 0; ++g) EXPECT_EQ(asciiGlyph(*g).line, name) << name;
}

TEST(HostTerminalAscii, TheLocalesCharacterSet) {
    const struct {
        const char* codeset;  // null: the locale is not installed here
        const char* name;
        TerminalCharset charset;
    } cases[] = {
        {"UTF-8", "C.UTF-8", TerminalCharset::Utf8},
        {"ANSI_X3.4-1968", "C", TerminalCharset::Ascii},
        {"ANSI_X3.4-1968", "POSIX", TerminalCharset::Ascii},
        {"ISO-8859-1", "en_US.ISO-8859-1", TerminalCharset::Ascii},
        {"ISO-8859-15", "de_DE@euro", TerminalCharset::Ascii},
        {nullptr, "en_US.UTF-8", TerminalCharset::Utf8},
        {nullptr, "de_DE.utf8", TerminalCharset::Utf8},
        {nullptr, "en_US.ISO-8859-1", TerminalCharset::Ascii},
        {nullptr, "", TerminalCharset::Ascii},
    };
    for (const auto& c : cases) EXPECT_EQ(charsetOf(c.codeset, c.name), c.charset) << c.name;

    // From the environment, LC_ALL first; the process's own locale left as
    // it was.
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    const char* const kept = std::getenv("LC_ALL");
    const std::string keptValue = kept != nullptr ? kept : "";
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(charsetOfLocale(), TerminalCharset::Ascii);
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(charsetOfLocale(), TerminalCharset::Utf8);
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);
    if (kept != nullptr)
        setenv("LC_ALL", keptValue.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

}  // namespace
}  // namespace zel
