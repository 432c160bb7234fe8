/*
 * Turns a console page into text and colour runs and compares it with an expected picture. A page
 * is first copied out of console memory, then each row is rendered as UTF-8 glyphs and as runs in
 * one shortest form, so that a plain string comparison is enough. Expected runs go through the
 * same merging and printing as the shown ones. All differences of a page are collected into one
 * string and reported as a single failure, followed by the page as it is. Rows and columns count
 * from 1 in the calls and from 0 in the arrays.
 */
#include "tests/golden_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "console/cp437.h"

namespace zel {
namespace {

// A digit's place in this string is its colour number, used both for printing and for reading a
// run.
constexpr const char* kHex = "0123456789abcdef";

struct Run {
    std::uint8_t attr = 0;
    int count = 0;
};

// Writes a run in its one shortest form, leaving out the count when it is 1. Foreground 4 on
// background 1, blinking, over three cells gives "41*x3"; a single such cell gives "41*".
std::string runText(const Run& run) {
    std::string out;
    out.push_back(kHex[attrFg(run.attr)]);
    out.push_back(static_cast<char>('0' + attrBg(run.attr)));
    if (attrBlink(run.attr)) out.push_back('*');
    if (run.count > 1) {
        out.push_back('x');
        out += std::to_string(run.count);
    }
    return out;
}

std::string joinRuns(const std::vector<Run>& runs) {
    std::string out;
    for (const Run& run : runs) {
        if (!out.empty()) out.push_back(' ');
        out += runText(run);
    }
    return out;
}

// Lengthens the last run when the colours are equal, so two neighbouring runs never have the same
// attribute. "20 20x3" thus becomes one run of 4.
void addRun(std::vector<Run>& runs, std::uint8_t attr, int count) {
    if (!runs.empty() && runs.back().attr == attr)
        runs.back().count += count;
    else
        runs.push_back(Run{attr, count});
}

// Gives -1 for anything but 0 to 9 and small a to f; capital letters are not accepted.
int hexValue(char c) {
    const std::string_view hex = kHex;
    const auto at = hex.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// The text padded with blanks to 40 glyphs (blanks are one byte each).
std::string padded(const std::string& row, int glyphs) {
    int have = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the three
    // bytes of "║" count as one glyph.
    for (const char c : row)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++have;
    // A row that is already too long is returned whole, not cut, so that it shows up as a
    // difference.
    return have >= glyphs ? row : row + std::string(static_cast<std::size_t>(glyphs - have), ' ');
}

// A row's text without the blanks at its end.
std::string trimmedRow(const Page& page, int row) {
    std::string text = rowGlyphs(page, row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The page in the form expectScreen takes, for pasting into a test.
std::string pictureOf(const Page& page) {
    std::ostringstream out;
    out << "{\n";
    for (int row = 1; row <= kRows; ++row) {
        const std::string text = trimmedRow(page, row);
        std::string quoted;
        for (const char c : text) {
            // Quotes and backslashes are escaped so that the printed rows compile as string
            // literals. Going byte by byte is fine, since no byte of a longer UTF-8 character
            // equals either of them.
            if (c == '"' || c == '\\') quoted.push_back('\\');
            quoted.push_back(c);
        }
        out << "    \"" << quoted << "\",\n";
    }
    out << "},\n{\n";
    for (int row = 1; row <= kRows; ++row) out << "    \"" << colourRuns(page, row) << "\",\n";
    out << "}";
    return out.str();
}

// The page as a picture file holds it.
std::string pictureFileOf(const Page& page) {
    // Unlike pictureOf this adds no quotes or escapes, because the file is read back line by line
    // as it stands.
    std::ostringstream out;
    for (int row = 1; row <= kRows; ++row) out << trimmedRow(page, row) << "\n";
    for (int row = 1; row <= kRows; ++row) out << colourRuns(page, row) << "\n";
    return out.str();
}

// What differs between the page and the picture, row by row ("" when
// nothing does).
std::string differences(const Page& page, const std::vector<std::string>& text,
                        const std::vector<std::string>& colours) {
    std::string faults;
    // A wrong number of rows is noted, but the rows that are there are still compared; the checks
    // on i below keep a short picture from being read past its end.
    if (text.size() != static_cast<std::size_t>(kRows))
        faults += "the picture has " + std::to_string(text.size()) + " rows of text, not 25\n";
    if (!colours.empty() && colours.size() != static_cast<std::size_t>(kRows))
        faults += "the picture has " + std::to_string(colours.size()) + " rows of colours, not 25\n";
    for (int row = 1; row <= kRows; ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        const std::string shown = rowGlyphs(page, row);
        std::ostringstream fault;
        if (i < text.size() && padded(text[i], kCols) != shown)
            fault << "row " << row << " text\n  expected: |" << padded(text[i], kCols) << "|\n  shown:    |" << shown
                  << "|\n";
        if (i < colours.size()) {
            // The expected runs may be written in a longer form, as normalising makes both sides
            // alike. Malformed runs turn into the "malformed" text, which no real row gives, so
            // they are reported as a difference of that row.
            const std::string want = normalColourRuns(colours[i]);
            const std::string got = colourRuns(page, row);
            if (want != got)
                fault << "row " << row << " colours\n  expected: " << want << "\n  shown:    " << got << "\n";
        }
        faults += fault.str();
    }
    return faults;
}

}  // namespace

Page pageOf(const ConsoleMemory& mem, int page) {
    Page out{};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) out[r][c] = mem.cells[page][r][c];
    return out;
}

// Only the n cells asked for are counted, so a run that goes on beyond them is shown with the
// shorter length.
std::string colourRuns(const Page& page, int row, int col, int n) {
    std::vector<Run> runs;
    for (int c = col; c < col + n; ++c) addRun(runs, page[row - 1][c - 1].attr, 1);
    return joinRuns(runs);
}

std::string colourRuns(const ConsoleMemory& mem, int page, int row, int col, int n) {
    return colourRuns(pageOf(mem, page), row, col, n);
}

std::string normalColourRuns(std::string_view runs) {
    std::vector<Run> out;
    std::istringstream in{std::string(runs)};
    std::string word;
    while (in >> word) {
        // Prepared for each word before it is checked, so that every exit below can name both the
        // word and the row it stands in.
        std::string bad = "malformed: \"" + word + "\" in \"" + std::string(runs) + "\"";
        if (word.size() < 2) return bad;
        const int fg = hexValue(word[0]);
        // The background is a single digit from 0 to 7, so "28" is malformed.
        const int bg = word[1] >= '0' && word[1] <= '7' ? word[1] - '0' : -1;
        if (fg < 0 || bg < 0) return bad;
        std::size_t at = 2;
        const bool blink = at < word.size() && word[at] == '*';
        if (blink) ++at;
        int count = 1;
        if (at < word.size()) {
            // After the colours and the '*' only an 'x' with at least one digit may follow.
            if (word[at] != 'x' || at + 1 == word.size()) return bad;
            count = 0;
            for (std::size_t i = at + 1; i < word.size(); ++i) {
                // A further digit is refused once the count is above 40, which keeps a long row of
                // digits from overflowing the int: 409 is the largest count that can be reached.
                if (word[i] < '0' || word[i] > '9' || count > kCols) return bad;
                count = count * 10 + (word[i] - '0');
            }
            if (count < 1) return bad;
        }
        addRun(out, makeAttr(fg, bg, blink), count);
    }
    return joinRuns(out);
}

// The result has n glyphs but may have more than n bytes, since box characters take three bytes
// each in UTF-8.
std::string rowGlyphs(const Page& page, int row, int col, int n) {
    std::string out;
    for (int c = col; c < col + n; ++c) appendUtf8(out, cp437ToUnicode(page[row - 1][c - 1].ch));
    return out;
}

void expectScreen(const Page& page, const std::vector<std::string>& text, const std::vector<std::string>& colours,
                  const char* file, int line) {
    const std::string faults = differences(page, text, colours);
    // The failure is not fatal, so the test goes on and can report other screens too.
    if (!faults.empty()) ADD_FAILURE_AT(file, line) << faults << "the page as it is:\n" << pictureOf(page);
}

void expectScreenAsInFile(const Page& page, const std::string& path, const char* file, int line) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string row; std::getline(in, row);) lines.push_back(row);
    std::string faults;
    // Reading to the end sets eof, while a file that cannot be opened leaves it unset. The number
    // of lines is checked next, because splitting the list after row 25 needs all 50 lines to be
    // there.
    if (!in.eof())
        faults = "cannot read the picture\n";
    else if (lines.size() != 2 * static_cast<std::size_t>(kRows))
        faults = "the picture has " + std::to_string(lines.size()) + " lines, not 25 of text and 25 of colours\n";
    else
        faults = differences(page, {lines.begin(), lines.begin() + kRows}, {lines.begin() + kRows, lines.end()});
    if (!faults.empty())
        ADD_FAILURE_AT(file, line) << path << ": " << faults << "the page as it is, as its file holds it:\n"
                                   << pictureFileOf(page);
}

void expectScreen(const ConsoleMemory& mem, int page, const std::vector<std::string>& text,
                  const std::vector<std::string>& colours, const char* file, int line) {
    expectScreen(pageOf(mem, page), text, colours, file, line);
}

}  // namespace zel
