// What a picture of the console shows, read from its cells and colours at
// the places the programs draw them: which screen it is, and on the
// playing field the problem on the ladder, the answer box, the score and
// count boxes and the work slate. Plain computations, used by the page's
// announcements and their tests.
#pragma once

#include <string>

#include "render/console_picture.h"

namespace zel {

enum class ScreenKind {
    Blank,       // nothing on it (a cleared screen)
    Title,       // the game's title while it starts
    Menu,        // the problem-type menu
    PleaseWait,  // "Please Wait!" before the other program starts
    Playing,     // the playing field
    Help,        // a help page
    Other,       // anything else: a message, a fault's report
};

// The problem on the highest rung that holds one: the current rung, since
// the ladder is climbed upwards and cleared downwards.
struct RungView {
    int row = 0;  // 3, 5, ... 21; 0: no problem on the ladder
    std::string top;
    char sign = ' ';
    std::string bottom;
    bool operator==(const RungView&) const = default;
};

// The three answer cells beside the rung (columns 24 to 26), by colour.
struct AnswerBoxView {
    std::string typed;   // green digits: typed, or a right answer shown
    std::string yellow;  // a first wrong answer
    std::string red;     // the right answer, blinking red, after a second miss
    bool operator==(const AnswerBoxView&) const = default;
};

// The work slate (columns 4 to 6 of rows 9 to 13, its label on row 17).
struct SlateView {
    bool open = false;
    std::string label;   // "+ ADD +" or "- SUB -" on the slate board
    std::string marks;   // row 9: carries or the borrow mark
    std::string top;     // row 10
    std::string answer;  // row 13
    bool operator==(const SlateView&) const = default;
};

struct FieldView {
    RungView rung;
    AnswerBoxView box;
    std::string score;  // "100.0", empty until the first problem is finished
    std::string count;  // "1"
    SlateView slate;
};

ScreenKind screenKind(const ScreenFrame& picture);
FieldView fieldView(const ScreenFrame& picture);

// The rung's number counted from the bottom: row 21 is 1, row 3 is 10.
inline int rungNumber(int row) { return (21 - row) / 2 + 1; }

}  // namespace zel
