/*
 * Turns pictures of the text screen into sentences to be spoken, either describing one whole
 * picture or wording the difference between two. The kind of screen is settled first: a change of
 * kind gets a full description, while two pictures of the same kind are compared, by rung, answer
 * box, score and slate during play and mostly by changed characters elsewhere. Nothing is
 * remembered between calls, so the caller must supply the earlier picture. Rows and columns count
 * from 1 when text is read, but from 0 in the cell array and the cursor fields.
 */
#include "web/announcements.h"

#include <cmath>
#include <vector>

#include "web/screen_text.h"
#include "web/screen_view.h"

namespace zel {
namespace {

// Sentences collected in order; each ends with its own full stop.
class Words {
public:
    // Empty sentences are dropped, so callers can pass text that may be missing without testing
    // it. A colon counts as an ending too: a disk message ending in "any key:" gets no full stop.
    void add(const std::string& sentence) {
        if (sentence.empty()) return;
        if (!text_.empty()) text_.push_back(' ');
        text_ += sentence;
        const char last = sentence.back();
        if (last != '.' && last != '!' && last != '?' && last != ':') text_.push_back('.');
    }
    // Returns a copy and leaves the collected text in place.
    std::string take() { return text_; }

private:
    std::string text_;
};

// "4 5" for "45": digits read one by one.
std::string spaced(const std::string& digits) {
    std::string out;
    for (char d : digits) {
        if (!out.empty()) out.push_back(' ');
        out.push_back(d);
    }
    return out;
}

// "07" and " 7" read as 7; "123" as 123.
std::string number(const std::string& digits) {
    // The search stops before the last character, so "00" still reads as "0" and an empty string
    // stays empty.
    std::size_t i = 0;
    while (i + 1 < digits.size() && (digits[i] == '0' || digits[i] == ' ')) ++i;
    return digits.substr(i);
}

std::string problemWords(const RungView& r) {
    return "Rung " + std::to_string(rungNumber(r.row)) + ": " + number(r.top) + (r.sign == '+' ? " plus " : " minus ") +
           number(r.bottom);
}

std::string scoreWords(const FieldView& v) {
    // The count is compared as text, so "1" alone gives the singular.
    const std::string problems = v.count == "1" ? " problem" : " problems";
    return "Score " + v.score + " percent, " + v.count + problems;
}

// Characters other than digits are skipped, and an empty count gives 0.
int countOf(const FieldView& v) {
    int n = 0;
    for (char c : v.count)
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    return n;
}

// The problems answered right, from the score and the count: the score
// shows the percentage to a tenth, close enough below 1000 problems.
long correctOf(const FieldView& v) {
    const int n = countOf(v);
    // With nothing finished yet there is no percentage to use, and the right answers are 0.
    if (n == 0) return 0;
    char* end = nullptr;
    const double percent = std::strtod(v.score.c_str(), &end);
    // Rounding undoes the tenth shown on screen: 66.7 percent of 3 problems is 2.001, so 2 were
    // right. The display is off by at most 0.05 percent, which is under half a problem while n is
    // below 1000.
    return std::lround(percent * n / 100.0);
}

// Where the slate's cursor waits, when it is shown in the slate area.
std::string slatePrompt(const ScreenFrame& p, char sign) {
    // An empty result means the cursor is hidden or outside the slate's cells, and Words then adds
    // nothing. Row 9 holds the carries or borrows and row 13 the answer, its ones digit in column
    // 6.
    if (!p.cursorShown) return {};
    const int row = p.cursorRow + 1;
    const int col = p.cursorCol + 1;
    if (row == 9 && col >= 4 && col <= 6) return sign == '+' ? "Carry?" : "Borrow?";
    if (row == 13) {
        if (col == 6) return "Ones digit?";
        if (col == 5) return "Tens digit?";
        if (col == 4) return "Hundreds digit?";
    }
    return {};
}

std::string helpWords(const ScreenFrame& p) {
    Words w;
    // A first page has its heading between two bars of blocks on rows 1
    // and 3; a second page starts its text on row 1.
    const bool first = cellText(p, 1, 1, kCols).empty() && !cellText(p, 2, 1, kCols).empty();
    w.add(first ? cellText(p, 2, 1, kCols) : "Help, page 2");
    // Closing colons and blanks are cut so that the prompt ends in a full stop; a colon left there
    // would be kept as its ending.
    std::string prompt = cellText(p, 25, 1, kCols);
    while (!prompt.empty() && (prompt.back() == ':' || prompt.back() == ' ')) prompt.pop_back();
    w.add(prompt);
    return w.take();
}

std::string menuWords(const ScreenFrame& p) {
    Words w;
    w.add(cellText(p, 2, 10, 22));
    // The subtitle is split over rows 4 and 6 and joined here, giving "addition & subtraction" as
    // one sentence.
    w.add(cellText(p, 4, 10, 22) + " " + cellText(p, 6, 10, 22));
    for (int row = 11; row <= 17; row += 2) {
        std::string item = cellText(p, row, 1, kCols);
        // The first pair of dots becomes a spoken pause: "1..addition problems" reads "1: addition
        // problems".
        if (const auto dots = item.find(".."); dots != std::string::npos) item.replace(dots, 2, ": ");
        w.add(item);
    }
    w.add("Select");
    return w.take();
}

bool filled(const ScreenFrame& p, int row, int col) {
    const std::uint8_t ch = p.cells[row - 1][col - 1].ch;
    return ch != ' ' && ch != 0 && !isDrawingCharacter(ch);
}

// Text that runs on from the end of one row into column 1 of the next (a
// message longer than a row, which may break in its blanks) is one
// sentence: a row that reaches the last few columns runs on into a row
// that starts in its first few.
constexpr int kRunOnFrom = 36;
constexpr int kRunOnTo = 5;
// Holds a reference to the picture, which must outlive it. Rows are to be added from the top down,
// since each is judged against the one before it.
class Lines {
public:
    explicit Lines(const ScreenFrame& p) : p_(p) {}
    void add(int row, int first, int last) {
        const std::string text = cellText(p_, row, first, last - first + 1);
        if (text.empty()) return;
        // The search for the first filled cell has no end test of its own; it relies on the check
        // above having found text in the range.
        int start = first;
        while (!filled(p_, row, start)) ++start;
        // A disk message shows both limits at work: "close" ends at column 38, past 36, and
        // "drive" starts at column 3 of the next row, within 5, so the two rows are read as one
        // sentence.
        if (runsOn_ && start <= kRunOnTo) {
            pending_ += " " + text;
        } else {
            // The earlier sentence is complete once a row does not continue it. On the first row
            // it is still empty and adds nothing.
            words_.add(pending_);
            pending_ = text;
        }
        runsOn_ = false;
        // Looks no further than the range passed in, so a change that ends before column 36 cannot
        // run on.
        for (int col = kRunOnFrom; col <= last && col <= kCols; ++col) runsOn_ = runsOn_ || filled(p_, row, col);
    }
    std::string take() {
        // The last sentence is still pending and would be lost without this. It is not cleared, so
        // call this once, after the last row.
        words_.add(pending_);
        return words_.take();
    }

private:
    const ScreenFrame& p_;
    Words words_;
    std::string pending_;
    bool runsOn_ = false;
};

std::string allText(const ScreenFrame& p) {
    Lines lines(p);
    for (int r = 1; r <= kRows; ++r) lines.add(r, 1, kCols);
    return lines.take();
}

std::string fieldWords(const ScreenFrame& p) {
    const FieldView v = fieldView(p);
    Words w;
    if (v.rung.row != 0) w.add(problemWords(v.rung));
    if (!v.box.typed.empty()) w.add("Typed " + spaced(v.box.typed));
    if (v.slate.open) {
        w.add("Slate open");
        // The prompt is empty when the cursor is elsewhere, and "Slate open" then stands alone.
        w.add(slatePrompt(p, v.rung.sign));
    }
    return w.take();
}

// The text that appeared on each row: the cells from the first to the last
// that changed.
std::string changedText(const ScreenFrame& before, const ScreenFrame& after) {
    Lines lines(after);
    for (int r = 0; r < kRows; ++r) {
        int first = -1;
        int last = -1;
        for (int c = 0; c < kCols; ++c)
            if (before.cells[r][c].ch != after.cells[r][c].ch) {
                if (first < 0) first = c;
                last = c;
            }
        if (first >= 0) lines.add(r + 1, first + 1, last + 1);
    }
    return lines.take();
}

// The answer entry: digits typed and taken back.
void typedWords(const AnswerBoxView& b, const AnswerBoxView& a, Words& w) {
    if (a.typed == b.typed) return;
    // From "4" to "47" says "7."; from "47" to "4" says "7 deleted." Several digits typed between
    // two pictures are read together, as in "8 5."
    if (a.typed.starts_with(b.typed)) {
        w.add(spaced(a.typed.substr(b.typed.size())));
    } else if (b.typed.starts_with(a.typed)) {
        w.add(spaced(b.typed.substr(a.typed.size())) + " deleted");
    } else if (!a.typed.empty()) {
        // Neither entry begins with the other, so it was replaced and is read whole: "47" to "85"
        // gives "Answer 85."
        w.add("Answer " + number(a.typed));
    }
}

// The slate's cells: answer digits, carries, a borrow.
void slateWords(const SlateView& b, const SlateView& a, char sign, Words& w) {
    // The index is unsigned, so the test comes before the decrement, visiting 2, 1, 0. A digit
    // typed over another is read as the new digit, with no word of the old.
    for (std::size_t i = 3; i-- > 0;) {  // from the ones column leftwards, as worked
        const char was = b.answer[i];
        const char now = a.answer[i];
        if (was == now) continue;
        if (now >= '0' && now <= '9')
            w.add(std::string(1, now));
        else if (was >= '0' && was <= '9')
            w.add(std::string(1, was) + " deleted");
    }
    for (std::size_t i = 3; i-- > 0;) {
        const char was = b.marks[i];
        const char now = a.marks[i];
        if (was == now) continue;
        const bool mark = now >= '0' && now <= '9';
        // The same cells hold carries in an addition and borrows in a subtraction, so the sign
        // picks the words. A carry of 0 is still a mark and is read as "Carry 0".
        if (sign == '+')
            w.add(mark ? "Carry " + std::string(1, now) : "No carry");
        else
            w.add(mark ? "Borrowed one ten" : "No borrow");
    }
}

std::string fieldChange(const ScreenFrame& before, const ScreenFrame& after) {
    const FieldView b = fieldView(before);
    const FieldView a = fieldView(after);
    Words w;
    // A changed count means a problem was finished, right or missed; an empty one means no score
    // is in view.
    const bool finished = a.count != b.count && !a.count.empty();
    const bool sameRung = a.rung == b.rung;
    bool top = false;
    if (finished) {
        if (correctOf(a) > correctOf(b)) {
            w.add("Right!");
            // Rungs climb the screen two rows at a time, rung 1 on row 21 and rung 10 on row 3. A
            // right answer with row 3 still unchanged is the top, before the new ladder is drawn.
            top = sameRung && a.rung.row == 3;
            if (top) w.add("Top of the ladder!");
        }
        w.add(scoreWords(a));
    }
    // A finished problem is followed by the next one even if its rung and numbers are the same. At
    // the top this waits, since the rung in view is the one just solved.
    if (a.rung.row != 0 && (!sameRung || (finished && !top))) {
        // Rows count downwards, so a larger row is a lower rung: from 19 to 21 is a fall.
        if (b.rung.row != 0 && a.rung.row > b.rung.row) w.add("Back to the bottom");
        w.add(problemWords(a.rung));
        // Digits typed since the last picture belong to the old problem and go unsaid.
        return w.take();
    }
    if (!sameRung || top) return w.take();
    const char sign = a.rung.sign;
    // Red is tested before yellow, so the second miss's answer wins if both changed. The yellow
    // case also needs an empty entry, so it gives way once the pupil types again.
    if (!a.box.red.empty() && a.box.red != b.box.red) {
        w.add("Wrong again. The answer is " + number(a.box.red) + ", blinking red");
    } else if (!a.box.yellow.empty() && a.box.yellow != b.box.yellow && a.box.typed.empty()) {
        w.add(number(a.box.yellow) + " is wrong, shown in yellow. Try again");
    } else {
        if (a.slate.open && !b.slate.open) {
            w.add("Slate: " + number(a.rung.top) + (sign == '+' ? " plus " : " minus ") + number(a.rung.bottom));
        } else if (a.slate.open) {
            slateWords(b.slate, a.slate, sign, w);
        }
        // Closing the slate with the box unchanged is just a closing; a changed box means the
        // slate's result was put there, and it is read as one number, not digit by digit.
        if (!a.slate.open && b.slate.open) {
            // Left with Enter, or its answer handed back into the box.
            if (a.box == b.box)
                w.add("Slate closed");
            else if (!a.box.typed.empty())
                w.add("Answer " + number(a.box.typed));
        } else {
            typedWords(b.box, a.box, w);
        }
    }
    if (a.slate.open) {
        const std::string was = slatePrompt(before, sign);
        const std::string now = slatePrompt(after, sign);
        // The position counts as well as the wording: moving between columns 5 and 4 of row 9 asks
        // "Carry?" both times, and the second must still be heard.
        const bool moved = before.cursorRow != after.cursorRow || before.cursorCol != after.cursorCol;
        if (!now.empty() && (moved || now != was || !b.slate.open)) w.add(now);
    }
    return w.take();
}

}  // namespace

std::string describeScreen(const ScreenFrame& p) {
    switch (screenKind(p)) {
        case ScreenKind::Blank: return {};
        case ScreenKind::Title: {
            Words w;
            w.add(cellText(p, 7, 9, 24));
            w.add(cellText(p, 9, 9, 24));
            return w.take();
        }
        case ScreenKind::Menu: return menuWords(p);
        // Returned as it stands, with no full stop added, because the text already ends in an
        // exclamation mark.
        case ScreenKind::PleaseWait: return cellText(p, 10, 14, 12);
        case ScreenKind::Playing: return fieldWords(p);
        case ScreenKind::Help: return helpWords(p);
        case ScreenKind::Other: return allText(p);
    }
    return {};
}

std::string announce(const ScreenFrame& before, const ScreenFrame& after) {
    const ScreenKind was = screenKind(before);
    const ScreenKind now = screenKind(after);
    // Across different kinds a cell-by-cell comparison would mix two layouts, so the new screen is
    // described from scratch.
    if (now != was) return describeScreen(after);
    switch (now) {
        case ScreenKind::Blank: return {};
        case ScreenKind::Playing: return fieldChange(before, after);
        // Turning a help page keeps the same kind, so a change of characters leads to the page's
        // heading and prompt, not all its text.
        case ScreenKind::Help:
        case ScreenKind::Title: return changedText(before, after).empty() ? std::string() : describeScreen(after);
        // Just the new text is read, so a refused key's message comes without the menu around it.
        // Cells that went blank leave nothing to read, so a message disappearing is silent.
        case ScreenKind::Menu:
        case ScreenKind::PleaseWait:
        case ScreenKind::Other: return changedText(before, after);
    }
    return {};
}

}  // namespace zel
