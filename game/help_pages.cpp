/*
 * Holds six instruction screens as constant tables and paints them into the console's hidden
 * pages, so that showing help later needs only a page switch. Each table entry carries its own
 * position and colours, and drawHelpPages hands the entries one by one to drawLine. The order of
 * kHelpPages fixes the page numbers: the viewer opens pages 1, 3 and 5, each with the page after
 * it, so a table moved in that list would turn up under the wrong help request.
 */
#include "game/help_pages.h"

#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/text_colours.h"

namespace zel {
namespace {

// One piece of a help screen: a text, or a run of full blocks (character
// 219), at a row and column in a foreground and background colour.
struct HelpLine {
    // Row and column count from 1 and are absolute, so a piece never depends on where the one
    // before it ended. The tables use rows 1 to 25; a gap in the rows, such as row 4 under a
    // heading band, stays blank from the page clear.
    int row;
    // Column of the first character. A text has to fit between here and the right edge, since
    // nothing wraps or cuts it: the longest ones have 40 characters, start in column 1 and so end
    // in column 40.
    int col;
    // May include kBlink added to the colour, as in kYellow + kBlink for the block after each
    // prompt.
    int foreground;
    // In a heading, the text's background matches the foreground of the block runs above and below
    // it, which makes the three rows read as one solid band.
    int background;
    // A view, not a copy: the characters must outlive the table. The string literals used here do,
    // because they last for the whole run.
    std::string_view text;
    // Tells the two sorts of piece apart: above 0 it is the length of a block run and text is
    // ignored; at 0 the text is printed.
    int blockCount;
};

// Builds a text piece. The zero block count is what sends it down drawLine's text branch. Being
// constexpr, it lets the page tables be built at compile time.
constexpr HelpLine line(int row, int col, int fg, int bg, std::string_view text) {
    return HelpLine{row, col, fg, bg, text, 0};
}
// Builds a run of blocks with an empty text. The count must be at least 1, or drawLine would print
// the empty text instead. A heading's run is as long as its title with the spaces at both ends: 22
// for " PROGRAM INSTRUCTIONS ", which is 1 + 7 + 1 + 12 + 1.
constexpr HelpLine blockRun(int row, int col, int fg, int bg, int count) {
    return HelpLine{row, col, fg, bg, {}, count};
}

// Already a code page 437 byte, so it is printed as it stands, without the cp437 conversion that
// the playing field's UTF-8 box characters go through.
constexpr char kFullBlock = '\xDB';

// Each first screen opens with a heading band on rows 1 to 3; each screen
// ends with its prompt on row 25 and a blinking block after it. Rows 1 to
// 24 are never followed by a line break, and neither is row 25, so nothing
// scrolls.

// Page 1: subtraction work slate instructions, first screen.
constexpr HelpLine kSubtractionFirst[] = {
    blockRun(1, 2, kGreen, kBlack, 37),
    line(2, 2, kRed, kGreen, " SUBTRACTION WORK SLATE INSTRUCTIONS "),
    blockRun(3, 2, kGreen, kBlack, 37),
    line(5, 1, kGreen, kBlack, "At the start, the cursor is located"),
    line(6, 1, kGreen, kBlack, "above the minuend (top number) in the"),
    line(7, 1, kGreen, kBlack, "one's column (right column). If the"),
    line(8, 1, kGreen, kBlack, "minuend is greater than the subtrahend"),
    line(9, 1, kGreen, kBlack, "(number to be subtracted) press the"),
    line(10, 1, kGreen, kBlack, "space bar or the \"0\" key and the cursor"),
    line(11, 1, kGreen, kBlack, "moves to just below the subtrahend in"),
    line(12, 1, kGreen, kBlack, "the one's column."),
    line(13, 1, kRed, kBlack, "If the minuend is smaller than the"),
    line(14, 1, kRed, kBlack, "subtrahend, type the \"1\" key. and notice"),
    line(15, 1, kRed, kBlack, "what happens. A \"1\" appears where the"),
    line(16, 1, kRed, kBlack, "cursor was, and this \"1\" and the number"),
    line(17, 1, kRed, kBlack, "in the minuend are encased in red. This"),
    line(18, 1, kRed, kBlack, "shows that the number in the minuend has"),
    line(19, 1, kRed, kBlack, "had ten added to it. At the same time"),
    line(20, 1, kRed, kBlack, "the number in the minuend of the ten's"),
    line(21, 1, kRed, kBlack, "column has been decreased by one and the"),
    line(22, 1, kRed, kBlack, "new number appears in yellow. (This is"),
    line(23, 1, kRed, kBlack, "called \"borrowing\". See your math book"),
    line(25, 22, kBlue, kBlack, "F5 to continue :"),
    blockRun(25, 38, kYellow + kBlink, kBlack, 1),
};

// Page 2: subtraction work slate instructions, second screen.
constexpr HelpLine kSubtractionSecond[] = {
    line(1, 1, kRed, kBlack, "if you aren't familiar with this.)"),
    line(2, 1, kGreen, kBlack, "If you move down and notice that you"),
    line(3, 1, kGreen, kBlack, "should have borrowed, or you have"),
    line(4, 1, kGreen, kBlack, "borrowed and notice that you should"),
    line(5, 1, kGreen, kBlack, "not have borrowed, then just press the"),
    line(6, 1, kGreen, kBlack, "UP ARROW key and you can correct the"),
    line(7, 1, kGreen, kBlack, "mistake."),
    line(8, 1, kRed, kBlack, "The cursor now appears just below the"),
    line(9, 1, kRed, kBlack, "subtrahend in the one's column. Subtract"),
    line(10, 1, kRed, kBlack, "the subtrahend from the minuend and type"),
    line(11, 1, kRed, kBlack, "that number. The cursor moves left to"),
    line(12, 1, kRed, kBlack, "the ten's column. (If you have made a"),
    line(13, 1, kRed, kBlack, "mistake in the one's column, use the"),
    line(14, 1, kRed, kBlack, "RIGHT ARROW key to move right and"),
    line(15, 1, kRed, kBlack, "correct the error.) Subtract the"),
    line(16, 1, kRed, kBlack, "subtrahend from the minuend and type"),
    line(17, 1, kRed, kBlack, "that number, and your answer will"),
    line(18, 1, kRed, kBlack, "automatically appear in the answer box,"),
    line(19, 1, kRed, kBlack, "(unless this is a second incorrect"),
    line(20, 1, kRed, kBlack, "answer, then the correct answer will"),
    line(21, 1, kRed, kBlack, "appear) and the results will be the same"),
    line(22, 1, kRed, kBlack, "as if you entered your answer directly"),
    line(23, 1, kRed, kBlack, "into the answer box."),
    line(25, 23, kBlue, kBlack, "F5 to continue :"),
    blockRun(25, 39, kYellow + kBlink, kBlack, 1),
};

// Page 3: addition work slate instructions, first screen.
constexpr HelpLine kAdditionFirst[] = {
    blockRun(1, 4, kRed, kBlack, 34),
    line(2, 4, kGreen, kRed, " ADDITION WORK SLATE INSTRUCTIONS "),
    blockRun(3, 4, kRed, kBlack, 34),
    line(5, 1, kGreen, kBlack, "At the start the cursor is at the answer"),
    line(6, 1, kGreen, kBlack, "area just below the right column. Add"),
    line(7, 1, kGreen, kBlack, "the two numbers in this column. If the"),
    line(8, 1, kGreen, kBlack, "sum is less than ten then type that sum."),
    line(9, 1, kGreen, kBlack, "If the sum is greater than nine then"),
    line(10, 1, kGreen, kBlack, "type the right side number of that sum."),
    line(11, 1, kGreen, kBlack, "The cursor jumps to the top of the next"),
    line(12, 1, kGreen, kBlack, "column. If the previous sum was less"),
    line(13, 1, kGreen, kBlack, "than ten then type the number \"0\". If it"),
    line(14, 1, kGreen, kBlack, "was larger than nine then type the left"),
    line(15, 1, kGreen, kBlack, "number of that sum (This is known as"),
    line(16, 1, kGreen, kBlack, "\"carrying\". Check your math book if you"),
    line(17, 1, kGreen, kBlack, "aren't familiar with this procedure.)."),
    line(18, 1, kGreen, kBlack, "The cursor jumps down to the answer"),
    line(19, 1, kGreen, kBlack, "line. Add the numbers in this column,"),
    line(20, 1, kGreen, kBlack, "including the carry number, and continue"),
    line(21, 1, kGreen, kBlack, "the same procedures until you have"),
    line(22, 1, kGreen, kBlack, "completed the answer."),
    line(25, 23, kBlue, kBlack, "F5 to continue :"),
    blockRun(25, 39, kYellow + kBlink, kBlack, 1),
};

// Page 4: addition work slate instructions, second screen.
constexpr HelpLine kAdditionSecond[] = {
    line(1, 1, kRed, kBlack, "When you have typed an answer that"),
    line(2, 1, kRed, kBlack, "contains the same number of digits as"),
    line(3, 1, kRed, kBlack, "the correct answer, that answer will"),
    line(4, 1, kRed, kBlack, "automatically appear in the answer box,"),
    line(5, 1, kRed, kBlack, "(unless this is a second incorrect"),
    line(6, 1, kRed, kBlack, "answer, then the correct answer will"),
    line(7, 1, kRed, kBlack, "appear) and the results will be the same"),
    line(8, 1, kRed, kBlack, "as if you entered your answer directly"),
    line(9, 1, kRed, kBlack, "into the answer box."),
    line(25, 23, kBlue, kBlack, "F5 to continue :"),
    blockRun(25, 39, kYellow + kBlink, kBlack, 1),
};

// Page 5: program instructions, first screen.
constexpr HelpLine kProgramFirst[] = {
    blockRun(1, 9, kRed, kBlack, 22),
    line(2, 9, kGreen, kRed, " PROGRAM INSTRUCTIONS "),
    blockRun(3, 9, kRed, kBlack, 22),
    line(5, 1, kYellow, kBlack, "On the bottom row of the grid is a math"),
    line(6, 1, kYellow, kBlack, "problem. To the right of the grid is a"),
    line(7, 1, kYellow, kBlack, "green answer box, with a flashing"),
    line(8, 1, kYellow, kBlack, "cursor."),
    line(9, 1, kMagenta, kBlack, "At the left of the grid is a slate"),
    line(10, 1, kMagenta, kBlack, "board, with either the word \"SUB\" or"),
    line(11, 1, kMagenta, kBlack, "\"ADD\" as the heading. This identifies"),
    line(12, 1, kMagenta, kBlack, "the type of math problem that you are"),
    line(13, 1, kMagenta, kBlack, "solving, either subtraction or addition."),
    line(14, 1, kMagenta, kBlack, "You can select the use of this slate"),
    line(15, 1, kMagenta, kBlack, "board at any time by pressing the F5"),
    line(16, 1, kMagenta, kBlack, "key. The board is to be used whenever"),
    line(17, 1, kMagenta, kBlack, "you can't solve the problem in your"),
    line(18, 1, kMagenta, kBlack, "head. We suggest that you use this board"),
    line(19, 1, kMagenta, kBlack, "only when you really need it. You can"),
    line(20, 1, kMagenta, kBlack, "get instructions for using the board"),
    line(21, 1, kMagenta, kBlack, "when you have selected its use by"),
    line(22, 1, kMagenta, kBlack, "pressing the F5 key, and then pressing"),
    line(23, 1, kMagenta, kBlack, "the F5 key again for the Help screen."),
    line(25, 23, kBlue, kBlack, "F1 to continue :"),
    blockRun(25, 39, kYellow + kBlink, kBlack, 1),
};

// Page 6: program instructions, second screen.
constexpr HelpLine kProgramSecond[] = {
    line(1, 1, kYellow, kBlack, "The SCORE BOX in the upper right corner"),
    line(2, 1, kYellow, kBlack, "will be updated after each problem."),
    line(3, 1, kYellow, kBlack, "Below the SCORE BOX is a box that holds"),
    line(4, 1, kYellow, kBlack, "the count of the problems answered."),
    line(5, 1, kMagenta, kBlack, "Type the answer into the answer box and"),
    line(6, 1, kMagenta, kBlack, "press the ENTER/RETURN key. If the"),
    line(7, 1, kMagenta, kBlack, "answer is correct a new problem is given"),
    line(8, 1, kMagenta, kBlack, "in the next level of the grid."),
    line(9, 1, kYellow, kBlack, "If the answer is incorrect it will"),
    line(10, 1, kYellow, kBlack, "appear in yellow and the computer will"),
    line(11, 1, kYellow, kBlack, "beep. You can then enter another answer."),
    line(12, 1, kYellow, kBlack, "If the second answer is correct a new"),
    line(13, 1, kYellow, kBlack, "problem appears in the next level of the"),
    line(14, 1, kYellow, kBlack, "grid. If the second answer is incorrect"),
    line(15, 1, kYellow, kBlack, "the computer will make a harsh sound and"),
    line(16, 1, kYellow, kBlack, "the correct answer appears in flashing"),
    line(17, 1, kYellow, kBlack, "red. A short time later the grid clears"),
    line(18, 1, kYellow, kBlack, "to the bottom level and you must start"),
    line(19, 1, kYellow, kBlack, "back up."),
    line(20, 1, kMagenta, kBlack, "When you get to the top level and answer"),
    line(21, 1, kMagenta, kBlack, "the problem correctly a siren sounds and"),
    line(22, 1, kMagenta, kBlack, "the grid clears to the bottom level and"),
    line(23, 1, kMagenta, kBlack, "you can continue solving problems."),
    line(25, 23, kBlue, kBlack, "F1 to continue :"),
    blockRun(25, 39, kYellow + kBlink, kBlack, 1),
};

// Pages 1 to 6, in page order.
constexpr std::span<const HelpLine> kHelpPages[] = {
    kSubtractionFirst, kSubtractionSecond, kAdditionFirst, kAdditionSecond, kProgramFirst, kProgramSecond,
};

// Draws one piece on whichever page is currently selected for drawing; choosing that page is the
// caller's job. Colour and cursor are left as this piece set them, so the last piece of a page
// decides what stays current.
void drawLine(Console& console, const HelpLine& piece) {
    console.setColor(piece.foreground, piece.background);
    console.setCursor(piece.row, piece.col);
    // A run becomes a temporary string of count full blocks: the prompt's piece with count 1 gives
    // a single block in column 38 or 39, directly after the colon. Both branches pass false for
    // the line break, which matters most on row 25.
    if (piece.blockCount > 0)
        console.printText(std::string(static_cast<std::size_t>(piece.blockCount), kFullBlock), false);
    else
        console.printText(piece.text, false);
}

}  // namespace

// Fills all six pages in one pass and has to run before any help is shown, because the viewer only
// switches pages and draws nothing itself. It clears and redraws every help page, so a second call
// would give the same pages again.
void drawHelpPages(Console& console) {
    // The first argument is the page drawn on, the second the page shown. Page 1 is selected here
    // before the cursor is hidden, while page 0 stays in view; the loop's first pass selects the
    // same pair again.
    console.setScreenPages(1, 0);
    // Hidden for the whole drawing run and not switched on again here; a caller that wants a
    // visible cursor afterwards must ask for it, as nextProblem does for the answer box.
    console.setCursorVisible(false);
    // Starts at 1 because page 0 is the screen in view. The number advances with the table:
    // kSubtractionFirst goes to page 1 and kProgramSecond to page 6.
    int page = 1;
    for (const auto& lines : kHelpPages) {
        // Only the drawing page changes. Passing page as the second argument too would flash each
        // help screen up while it was being built.
        console.setScreenPages(page, 0);
        // Set again for every page, since the page before ended in blinking yellow and the clear
        // should leave a plain white-on-black ground.
        console.setColor(kWhite, kBlack);
        // Must follow the page switch, or it would wipe the page drawn just before; it must also
        // come before the pieces, which fill only part of the screen.
        console.clearScreen();
        // Table order is drawing order. The prompt's blinking block stands last in every table, so
        // each page ends with the cursor behind it on row 25.
        for (const HelpLine& piece : lines) drawLine(console, piece);
        ++page;
    }
    // The last piece drawn was page 6's blinking block: 30 on 0 stays current.
    console.setScreenPages(0, 0);
}

}  // namespace zel
