/*
 * Reduces picture cells to plain words, row by row, through one routine that collapses blanks and
 * drops line-drawing codes.
 */
#include "web/screen_text.h"

#include "console/cp437.h"

namespace zel {

bool isDrawingCharacter(std::uint8_t code) {
    // 176-178 shades, 179-218 single and double lines, 219-223 blocks.
    return code >= 176 && code <= 223;
}

std::string cellText(const ScreenFrame& picture, int row, int col, int n) {
    std::string out;
    bool blank = false;
    for (int c = col; c < col + n && c <= kCols; ++c) {
        const std::uint8_t ch = picture.cells[row - 1][c - 1].ch;
        if (ch == 0 || ch == ' ' || isDrawingCharacter(ch)) {
            // A gap is only remembered here, and only once text has begun; the next visible
            // character writes it. So "  23  + " gives "23 +", with no blank at either end.
            blank = !out.empty();
            continue;
        }
        if (blank) out.push_back(' ');
        blank = false;
        appendUtf8(out, cp437ToUnicode(ch));
    }
    return out;
}

ScreenRows screenRows(const ScreenFrame& picture) {
    ScreenRows rows;
    for (int r = 1; r <= kRows; ++r) rows[static_cast<std::size_t>(r - 1)] = cellText(picture, r, 1, kCols);
    return rows;
}

}  // namespace zel
