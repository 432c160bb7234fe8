// The console's glyphs on a terminal that takes ASCII alone: the lines,
// corners, tees, crosses, blocks and shades through the entry's alternate
// character set (acsc, with smacs and rmacs), double lines as the single
// ones it has; everything else, and a line the entry lacks, as the nearest
// ASCII character ("+", "-", "|", "#", an accented letter's own letter),
// or "?".
#pragma once

#include <array>
#include <string_view>

namespace zel {

struct AsciiGlyph {
    char line = 0;     // the VT100 line drawing name that shows it ('q' a horizontal line, ...); 0: none
    char ascii = '?';  // the nearest ASCII character
};

// How a glyph of the console's (a code page 437 glyph in Unicode, or the
// right half of a two-column cell) is drawn in ASCII. ASCII itself stays.
AsciiGlyph asciiGlyph(char32_t glyph);

// The line drawing characters an entry offers: for each VT100 name the
// byte the terminal shows it for in its alternate set, where acsc lists one
// that is printable ASCII (the "ansi" entry's are PC codes above 127,
// which a terminal taking ASCII alone cannot be sent); the solid block as
// the checker board where the set has no block of its own.
class LineDrawing {
public:
    LineDrawing() = default;
    explicit LineDrawing(std::string_view acsc);

    // The byte for a VT100 name; 0 where the entry has none.
    char operator[](char name) const {
        const auto i = static_cast<unsigned char>(name);
        return i < bytes_.size() ? bytes_[i] : '\0';
    }
    bool empty() const { return empty_; }

private:
    std::array<char, 128> bytes_{};
    bool empty_ = true;
};

}  // namespace zel
