/*
 * Recognises a screen by fixed texts at fixed places, then reads the playing field's parts from
 * their cells. Positions are 1-based as on the console, and one helper turns them into array
 * indexes. Reads by raw keep every cell, while cellText trims.
 */
#include "web/screen_view.h"

#include "web/screen_text.h"

namespace zel {
namespace {

const Cell& at(const ScreenFrame& p, int row, int col) { return p.cells[row - 1][col - 1]; }

// The codes of n cells from (row, col), as they stand.
std::string raw(const ScreenFrame& p, int row, int col, int n) {
    std::string out;
    for (int c = col; c < col + n && c <= kCols; ++c) out.push_back(static_cast<char>(at(p, row, c).ch));
    return out;
}

bool isDigit(std::uint8_t ch) { return ch >= '0' && ch <= '9'; }

bool twoDigits(const std::string& s) {
    return s.size() == 2 && isDigit(static_cast<std::uint8_t>(s[0])) && isDigit(static_cast<std::uint8_t>(s[1]));
}

bool blank(const ScreenFrame& p) {
    for (const auto& row : p.cells)
        for (const Cell& c : row)
            if (c.ch != ' ' && c.ch != 0) return false;
    return true;
}

}  // namespace

// Each text must match exactly, cell for cell, so a prompt shifted by one column falls through to
// a later test and in the end to Other. The first match wins.
ScreenKind screenKind(const ScreenFrame& p) {
    if (raw(p, 24, 1, 9) == "F2 = MENU" && raw(p, 24, 30, 10) == "Esc = QUIT") return ScreenKind::Playing;
    for (int col : {22, 23}) {
        const std::string prompt = raw(p, 25, col, 16);
        if (prompt == "F1 to continue :" || prompt == "F5 to continue :") return ScreenKind::Help;
    }
    if (raw(p, 11, 10, 20) == "1..addition problems") return ScreenKind::Menu;
    if (raw(p, 10, 14, 12) == "Please Wait!") return ScreenKind::PleaseWait;
    if (raw(p, 9, 9, 24) == " addition & subtraction ") return ScreenKind::Title;
    if (blank(p)) return ScreenKind::Blank;
    return ScreenKind::Other;
}

FieldView fieldView(const ScreenFrame& p) {
    FieldView v;
    // Goes from the top rung down and stops at the first complete problem. With problems on rows
    // 17 and 19, row 17 is taken; if none is found, rung.row stays 0 and the answer box stays
    // empty.
    for (int row = 3; row <= 21; row += 2) {
        const std::string top = raw(p, row, 14, 2);
        const std::string bottom = raw(p, row, 19, 2);
        const char sign = static_cast<char>(at(p, row, 17).ch);
        if (twoDigits(top) && twoDigits(bottom) && (sign == '+' || sign == '-')) {
            v.rung = RungView{row, top, sign, bottom};
            break;
        }
    }
    if (v.rung.row != 0) {
        for (int col = 24; col <= 26; ++col) {
            const Cell& c = at(p, v.rung.row, col);
            if (!isDigit(c.ch)) continue;
            const char d = static_cast<char>(c.ch);
            // Colour decides the meaning: red counts only while its blink attribute is set, and a
            // digit in a colour not tested here is dropped. The strings hold digits without their
            // columns.
            if (attrBlink(c.attr) && attrFg(c.attr) == 4)
                v.box.red.push_back(d);
            else if (attrFg(c.attr) == 14)
                v.box.yellow.push_back(d);
            else if (attrFg(c.attr) == 2)
                v.box.typed.push_back(d);
        }
    }
    v.score = cellText(p, 5, 31, 5);
    v.count = cellText(p, 9, 32, 3);
    v.slate.open = raw(p, 17, 1, 9) == "F5 = HELP";
    v.slate.label = cellText(p, 6, 2, 7);
    // Read raw so that blanks keep their place: index 0 is column 4 and index 2 is column 6, which
    // trimming would lose.
    v.slate.marks = raw(p, 9, 4, 3);
    v.slate.top = raw(p, 10, 4, 3);
    v.slate.answer = raw(p, 13, 4, 3);
    return v;
}

}  // namespace zel
