// A small terminal for the tests: it applies the bytes the terminal display
// writes (cursor motions, erases, attributes and colours, UTF-8 glyphs, the
// VT100 line drawing set chosen into G0 or G1 and shifted in and out, the
// cursor's visibility) to a grid of cells, as an ANSI terminal of a size
// does, erasing in the background colour where the entry says the terminal
// does (bce). What it does not know it keeps in `unknown`, so that a test
// sees bytes no terminal of the kind would take.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zel {

struct EmulatedCell {
    char32_t glyph = U' ';
    int foreground = -1;  // ANSI colours 0-255; -1: the terminal's own
    int background = -1;
    int attributes = 0;  // 1 bold, 2 dim, 4 reverse, 8 blink
    bool operator==(const EmulatedCell&) const = default;
};

class TerminalEmulator {
public:
    TerminalEmulator(int rows, int cols, bool colourErase);

    void apply(std::string_view input);
    // As a terminal that does not decode UTF-8 (xterm in a C locale): each
    // byte above 127 a character of ISO-8859-1, the C1 controls (128-159)
    // ignored.
    void decodeLatin1() { utf8_ = false; }
    // What it answered (a cursor report for each ESC [ 6 n, from 1), since
    // the last call.
    std::string replies() { return std::exchange(replies_, {}); }

    const EmulatedCell& at(int row, int col) const {
        return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col)];
    }
    // The glyphs of a row, columns [from, from + count), in UTF-8.
    std::string text(int row, int from, int count) const;
    // Both show the same: glyphs, colours and attributes where they show
    // (a blank shows only its background), the cursor shown or hidden and,
    // where `cursorPlace`, its place. Else the first difference.
    std::string differenceFrom(const TerminalEmulator& other, bool cursorPlace) const;
    // The whole screen as text, for a failure's message.
    std::string dump() const;

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool cursorShown() const { return cursorShown_; }
    int cursorRow() const { return row_; }
    int cursorCol() const { return col_; }
    // Control sequences it does not know, and scrolls (a line feed or a
    // wrap at the bottom row), each as a string.
    const std::vector<std::string>& unknown() const { return unknown_; }

private:
    void put(char32_t glyph);
    void control(char c);
    void sequence(std::string_view parameters, char final, bool isPrivate);
    void graphics(const std::vector<int>& params);
    void erase(int row, int fromCol, int toCol);
    EmulatedCell& cell(int row, int col) {
        return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col)];
    }

    int rows_;
    int cols_;
    bool colourErase_;
    std::vector<EmulatedCell> cells_;
    EmulatedCell pen_;
    int row_ = 0;
    int col_ = 0;
    bool wrapPending_ = false;
    bool cursorShown_ = true;
    std::vector<std::string> unknown_;
    bool utf8_ = true;
    std::string replies_;
    bool lineSet_[2] = {false, false};  // G0 and G1 the line drawing set (ESC ( 0, ESC ) 0), else ASCII
    int shifted_ = 0;                   // the set in use: G0, or G1 after a shift out (SO)
    // Bytes of an escape sequence or a UTF-8 character begun in one apply
    // and ended in the next.
    std::string pending_;
};

}  // namespace zel
