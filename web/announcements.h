// What a screen reader says when the picture changes: the difference
// between two pictures of the console, in a few words, read from the cells
// and colours at the places the programs draw them (web/screen_view.h).
//
// - A new screen is named by what is on it: the menu with its choices, a
//   help page by its heading and its prompt, "Please Wait!", the problem on
//   the ladder when the playing field comes back; another screen (a disk
//   message, a fault's report) by its text.
// - On the playing field: a new problem ("Rung 2: 34 plus 12."), each digit
//   typed or taken back, a first wrong answer (shown in yellow), the right
//   answer shown blinking red after a second miss, a finished problem
//   ("Right!", the top of the ladder, the score and the count), a ladder
//   cleared, the work slate opened and closed, its digits, carries and
//   borrows and the cell it waits at.
// - Elsewhere: the text that appeared (the menu's digit, its "SELECT ..."
//   message, a disk message).
// Nothing is said when only the blink phase or the cursor's blink differs:
// a picture is the cells and colours, not the phase.
#pragma once

#include <string>

#include "render/console_picture.h"

namespace zel {

// The words for the change from before to after; empty when there is
// nothing to say.
std::string announce(const ScreenFrame& before, const ScreenFrame& after);

// The words for a picture on its own, as when it has just come into view.
std::string describeScreen(const ScreenFrame& picture);

}  // namespace zel
