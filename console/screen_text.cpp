/*
 * Reads cells back into strings one row at a time, as glyphs or as colours, and joins row texts
 * into a page. Page and row index the cell array directly, so callers must pass them in range.
 */
#include "console/screen_text.h"

#include "console/cp437.h"

namespace zel {

std::string rowText(const ConsoleMemory& mem, int page, int row) {
    std::string out;
    // A glyph may take several UTF-8 bytes, so the byte length can exceed the column count.
    for (int c = 1; c <= kCols; ++c) appendUtf8(out, cp437ToUnicode(cellAt(mem, page, row, c).ch));
    return out;
}

std::string pageText(const ConsoleMemory& mem, int page) {
    std::string out;
    for (int r = 1; r <= kRows; ++r) {
        out += rowText(mem, page, r);
        out.push_back('\n');
    }
    return out;
}

std::string rowColours(const ConsoleMemory& mem, int page, int row) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int c = 1; c <= kCols; ++c) {
        const auto a = cellAt(mem, page, row, c).attr;
        if (c > 1) out.push_back(' ');
        out.push_back(hex[attrFg(a)]);
        out.push_back(static_cast<char>('0' + attrBg(a)));
        if (attrBlink(a)) out.push_back('*');
    }
    return out;
}

}  // namespace zel
