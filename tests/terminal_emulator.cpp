/*
 * Turns a byte stream into a grid of cells that tests can compare. apply() splits the bytes into
 * control characters, escape sequences and glyphs, and passes them to control(), sequence() and
 * put(). These share the cursor, the pen, whose colours and attributes each new glyph takes, and a
 * pending wrap at the right edge. Input may be cut anywhere, since an unfinished escape sequence
 * or UTF-8 character waits in pending_ for the next call. What is not understood goes to unknown_
 * and parsing carries on. text(), dump() and differenceFrom() only read the resulting grid.
 */
#include "tests/terminal_emulator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "console/cp437.h"

namespace zel {
namespace {

// What the VT100 line drawing set shows for a byte, as xterm draws it (and
// 0, the solid block, as the Linux console and tmux do); the rest as it is.
char32_t lineGlyph(char32_t byte) {
    // Holds 32 glyphs for bytes 95 to 126, so the index is byte - 95: 'q' is 113, index 18, which
    // gives ─.
    constexpr std::u32string_view kFrom95 = U" ◆▒␉␌␍␊°±␤␋┘┐┌└┼⎺⎻─⎼⎽├┤┴┬│≤≥π≠£·";
    if (byte == U'0') return U'█';
    if (byte >= 95 && byte < 127) return kFrom95[byte - 95];
    return byte;
}

}  // namespace

TerminalEmulator::TerminalEmulator(int rows, int cols, bool colourErase)
    : rows_(rows),
      cols_(cols),
      colourErase_(colourErase),
      cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)) {}

// Blanks the columns from fromCol up to but not including toCol, clipped to the row's width. The
// row itself is not checked, so callers must pass a valid one. The cursor stays where it is.
void TerminalEmulator::erase(int row, int fromCol, int toCol) {
    EmulatedCell blank;
    // Only the background can carry over from the pen; an erased cell never takes its foreground,
    // bold or reverse.
    if (colourErase_) blank.background = pen_.background;
    for (int c = std::max(0, fromCol); c < std::min(cols_, toCol); ++c) cell(row, c) = blank;
}

// A glyph in the last column leaves the cursor there with wrapPending_ set, and the move to the
// next row waits for the next glyph. A full row, the bottom one included, can thus be written
// without moving on or scrolling.
void TerminalEmulator::put(char32_t glyph) {
    if (wrapPending_) {
        wrapPending_ = false;
        col_ = 0;
        if (row_ == rows_ - 1)
            unknown_.push_back("scroll by a wrap");
        else
            ++row_;
    }
    EmulatedCell& c = cell(row_, col_);
    // Copies the pen's colours and attributes first; the glyph must be set afterwards or the copy
    // would overwrite it.
    c = pen_;
    c.glyph = glyph;
    if (col_ == cols_ - 1)
        wrapPending_ = true;
    else
        ++col_;
}

void TerminalEmulator::control(char c) {
    switch (c) {
        case '\r':
            col_ = 0;
            wrapPending_ = false;
            break;
        case '\n':
            if (row_ == rows_ - 1) unknown_.push_back("scroll by a line feed");
            // A line feed keeps the column. On the bottom row the cursor stays and the cells do
            // not move up; the scroll is only noted in unknown_.
            row_ = std::min(row_ + 1, rows_ - 1);
            wrapPending_ = false;
            break;
        case '\b':
            col_ = std::max(0, col_ - 1);
            wrapPending_ = false;
            break;
        case '\x07':  // the bell
        case '\x18':  // CAN: a sequence begun is ended (none is, here)
            break;
        case '\x0e': shifted_ = 1; break;  // shift out: G1
        case '\x0f': shifted_ = 0; break;  // shift in: G0
        default: unknown_.push_back("control " + std::to_string(static_cast<unsigned char>(c)));
    }
}

// Applies the parameters from left to right to the pen, so 0;1;31 resets, then sets bold, then
// red. Cells already written keep their look.
void TerminalEmulator::graphics(const std::vector<int>& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int p = params[i];
        if (p == 0) {
            pen_ = EmulatedCell{};
        } else if (p == 1) {
            pen_.attributes |= 1;
        } else if (p == 2) {
            pen_.attributes |= 2;
        } else if (p == 5) {
            pen_.attributes |= 8;
        } else if (p == 7) {
            pen_.attributes |= 4;
        } else if (p == 10 || p == 11) {
            // the primary or the alternate font (the Linux console)
        } else if (p == 22) {
            // 22 ends both bold (1) and dim (2), hence the mask of 3.
            pen_.attributes &= ~3;
        } else if (p == 25) {
            pen_.attributes &= ~8;
        } else if (p == 27) {
            pen_.attributes &= ~4;
        } else if (p >= 30 && p <= 37) {
            pen_.foreground = p - 30;
        } else if (p == 39) {
            pen_.foreground = -1;
        } else if (p >= 40 && p <= 47) {
            pen_.background = p - 40;
        } else if (p == 49) {
            pen_.background = -1;
        } else if (p >= 90 && p <= 97) {
            // The bright colours follow the eight normal ones: 91 becomes 91 - 90 + 8 = 9.
            pen_.foreground = p - 90 + 8;
        } else if (p >= 100 && p <= 107) {
            pen_.background = p - 100 + 8;
        } else if ((p == 38 || p == 48) && i + 2 < params.size() && params[i + 1] == 5) {
            (p == 38 ? pen_.foreground : pen_.background) = params[i + 2];
            // Skips the colour's own parameters, which would otherwise be read as attributes: in
            // 38;5;1 the last 1 is a colour index, not bold.
            i += 2;
        } else if ((p == 38 || p == 48) && i + 4 < params.size() && params[i + 1] == 2) {
            // direct colour: kept as 0x1RRGGBB, apart from the 256 indexes
            (p == 38 ? pen_.foreground : pen_.background) =
                0x1000000 | (params[i + 2] << 16) | (params[i + 3] << 8) | params[i + 4];
            // For example 38;2;255;128;0 is kept as 0x1FF8000, and the four parameters after the
            // 38 are skipped.
            i += 4;
        } else {
            unknown_.push_back("SGR " + std::to_string(p));
        }
    }
}

void TerminalEmulator::sequence(std::string_view parameters, char final, bool isPrivate) {
    std::vector<int> params;
    std::string number;
    for (const char c : parameters) {
        if (c == ';') {
            params.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
            number.clear();
        } else {
            number += c;
        }
    }
    // The last number has no semicolon after it. This push also means params is never empty, so
    // params[0] below is valid and a bare ESC [ m acts as a reset.
    params.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
    // A zero counts as left out, so ESC [ H and ESC [ 0;0 H both go to the top left.
    const auto param = [&](std::size_t i, int otherwise) {
        return i < params.size() && params[i] != 0 ? params[i] : otherwise;
    };
    if (isPrivate) {
        if (final == 'h' || final == 'l') {
            for (const int p : params)
                if (p == 25) cursorShown_ = final == 'h';
            return;  // the others (12, 1049, 1) change no cell
        }
        if (final == 'c') return;  // the Linux console's cursor shape
        unknown_.push_back("CSI ? " + std::string(parameters) + final);
        return;
    }
    switch (final) {
        case 'H':
        case 'f':
            // Positions arrive counted from 1 and are stored from 0: 3;7 becomes row 2, column 6.
            // Places beyond the edges are clamped, so row 99 of 25 becomes row 24.
            row_ = std::clamp(param(0, 1), 1, rows_) - 1;
            col_ = std::clamp(param(1, 1), 1, cols_) - 1;
            wrapPending_ = false;
            return;
        case 'J':
            if (params[0] == 2) {
                for (int r = 0; r < rows_; ++r) erase(r, 0, cols_);
            } else if (params[0] == 0) {
                erase(row_, col_, cols_);
                for (int r = row_ + 1; r < rows_; ++r) erase(r, 0, cols_);
            } else {
                // Leaves the switch, so that an unsupported mode is noted in unknown_ below;
                // handled cases return instead.
                break;
            }
            return;
        case 'K':
            if (params[0] != 0) break;
            erase(row_, col_, cols_);
            return;
        case 'm': graphics(params); return;
        case 'h':
        case 'l':
            if (params[0] == 34) return;  // screen's cursor look
            break;
        case 't': return;  // window operations
        case 'n':
            if (params[0] != 6) break;
            replies_ += "\x1b[" + std::to_string(row_ + 1) + ";" + std::to_string(col_ + 1) + "R";
            return;
        default: break;
    }
    unknown_.push_back("CSI " + std::string(parameters) + final);
}

void TerminalEmulator::apply(std::string_view input) {
    // Puts the kept bytes in front and starts again from their first one, so ESC [ 3 in one call
    // and ;7H in the next parse as one sequence.
    std::string bytes = pending_ + std::string(input);
    pending_.clear();
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1b) {
            if (i + 1 >= bytes.size()) {
                pending_ = bytes.substr(i);
                return;
            }
            const char next = bytes[i + 1];
            if (next == '[') {
                std::size_t j = i + 2;
                const bool isPrivate = j < bytes.size() && bytes[j] == '?';
                if (isPrivate) ++j;
                const std::size_t from = j;
                while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) ++j;
                // The final byte has not arrived yet; everything from the ESC on is kept, because
                // the parameters are read afresh next time.
                if (j >= bytes.size()) {
                    pending_ = bytes.substr(i);
                    return;
                }
                sequence(std::string_view(bytes).substr(from, j - from), bytes[j], isPrivate);
                i = j + 1;
            } else if (next == '(' || next == ')') {
                if (i + 2 >= bytes.size()) {
                    pending_ = bytes.substr(i);
                    return;
                }
                // A character set chosen into G0 or G1: 0 the line drawing
                // set, B ASCII.
                const char set = bytes[i + 2];
                if (set == '0' || set == 'B')
                    lineSet_[next == ')' ? 1 : 0] = set == '0';
                else
                    unknown_.push_back(std::string("ESC ") + next + set);
                i += 3;
            } else if (next == '=' || next == '>' || next == '7' || next == '8') {
                i += 2;
            } else {
                unknown_.push_back(std::string("ESC ") + next);
                i += 2;
            }
            continue;
        }
        if (b < 0x20 || b == 0x7f) {
            control(static_cast<char>(b));
            ++i;
            continue;
        }
        if (!utf8_ && b >= 0x80) {
            // ISO-8859-1 values equal their Unicode code points, so the byte serves as the glyph
            // unchanged.
            if (b >= 0xa0) put(b);
            ++i;
            continue;
        }
        // UTF-8
        int length = b < 0x80 ? 1 : b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : 2;
        if (i + static_cast<std::size_t>(length) > bytes.size()) {
            pending_ = bytes.substr(i);
            return;
        }
        // The mask keeps the lead byte's payload, and each following byte adds six bits: E2 82 AC
        // gives 2, then 0x82, then 0x20AC.
        char32_t cp = length == 1 ? b : b & (0x7f >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3f);
        // Only single-byte characters go through the line drawing set; a longer UTF-8 character
        // shows as itself even while that set is in use.
        put(lineSet_[shifted_] && length == 1 ? lineGlyph(cp) : cp);
        i += static_cast<std::size_t>(length);
    }
}

std::string TerminalEmulator::text(int row, int from, int count) const {
    std::string out;
    for (int c = from; c < from + count && c < cols_; ++c) appendUtf8(out, at(row, c).glyph);
    return out;
}

namespace {

// What a cell shows: a blank only its background (the foreground where
// reversed).
EmulatedCell look(EmulatedCell c) {
    // Reduces a blank to the one colour it shows, so a reversed blank with foreground 4 equals a
    // plain blank with background 4. Other glyphs are compared in full.
    if (c.glyph != U' ') return c;
    const int shown = (c.attributes & 4) ? c.foreground : c.background;
    return EmulatedCell{U' ', -1, shown, 0};
}

std::string describe(const EmulatedCell& c) {
    std::string out = "'";
    appendUtf8(out, c.glyph);
    return out + "' colours " + std::to_string(c.foreground) + " on " + std::to_string(c.background) + ", attributes " +
           std::to_string(c.attributes);
}

}  // namespace

// Compares cells row by row before the cursor, and returns an empty string when nothing differs.
// The other terminal must have the same size, as the loops use this one's rows and columns for
// both. Neither unknown_ nor the pen is compared.
std::string TerminalEmulator::differenceFrom(const TerminalEmulator& other, bool cursorPlace) const {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (!(look(at(r, c)) == look(other.at(r, c))))
                return "row " + std::to_string(r) + ", column " + std::to_string(c) + ": " + describe(at(r, c)) +
                       " where " + describe(other.at(r, c));
    if (cursorShown_ != other.cursorShown_) return cursorShown_ ? "the cursor shown" : "the cursor hidden";
    if (cursorPlace && (row_ != other.row_ || col_ != other.col_))
        return "the cursor at " + std::to_string(row_) + ", " + std::to_string(col_) + " where " +
               std::to_string(other.row_) + ", " + std::to_string(other.col_);
    return {};
}

// Each row ends in a newline and keeps its trailing blanks.
std::string TerminalEmulator::dump() const {
    std::string out;
    for (int r = 0; r < rows_; ++r) out += text(r, 0, cols_) + "\n";
    return out;
}

}  // namespace zel
