// The addition work slate: the worked sums as whole key sequences, the
// cursor's path through answer and carry cells, taking a digit back, and
// the carry cell's own keys.
#include <gtest/gtest.h>

#include "tests/slate_world.h"

namespace zel::slate_test {
namespace {

using Pos = std::pair<int, int>;

// Where the cursor waits, and in which foreground, after each prefix of a
// key sequence.
struct Waypoint {
    // The whole sequence from opening on, not only the key added since the waypoint before.
    Keys keys;
    Pos cursor;
    int foreground;
};

// Replays each prefix in a World of its own, so no waypoint builds on what an earlier one left.
// The keys must run out while the slate still waits (nullopt); a sequence that finishes the sum
// fails here.
void expectPath(int top, int bottom, const std::vector<Waypoint>& path) {
    for (const Waypoint& w : path) {
        SCOPED_TRACE(testing::Message() << "after " << w.keys.size() << " keys");
        World world;
        world.problem(top, bottom, '+');
        EXPECT_EQ(world.open(w.keys), std::nullopt);
        EXPECT_EQ(world.cursor(), w.cursor);
        EXPECT_EQ(world.con.foreground(), w.foreground);
        EXPECT_TRUE(world.cursorShown());
        // The count follows the cursor's column, not its row: column 6 gives 0, the carry cell (9,
        // 5) and the answer cell (13, 5) both give 1, column 4 gives 2.
        EXPECT_EQ(world.state.slateDigitCount, static_cast<float>(6 - w.cursor.second));
    }
}

TEST(AdditionSlate, OpensWithTheOperandsRightAlignedAndTheCursorOnTheOnesColumn) {
    World world;
    world.problem(47, 38, '+');
    EXPECT_EQ(world.open({}), std::nullopt);
    EXPECT_EQ(world.text(10, 4, 3), " 47");
    EXPECT_EQ(world.text(11, 4, 3), " 38");
    EXPECT_EQ(world.text(12, 4, 3), "\xC4\xC4\xC4");
    // Foreground digit, background digit, then the run's length; a single cell has no length, as
    // "40" for a carry.
    for (int row : {10, 11, 12}) EXPECT_EQ(world.colours(row, 4, 3), "20x3");
    EXPECT_EQ(world.text(17, 1, 9), "F5 = HELP");
    EXPECT_EQ(world.colours(17, 1, 9), "40x9");
    EXPECT_EQ(world.cursor(), Pos(13, 6));
    EXPECT_EQ(world.state.savedCursorRow, 21.0f);
    EXPECT_EQ(world.state.savedCursorCol, 24.0f);
    EXPECT_EQ(world.bells(), 0);
}

TEST(AdditionSlate, FortySevenPlusThirtyEight) {
    // 7 + 8 = 15: the 5 sends the cursor up to the carry cell in colour 4, and the carried 1 sends
    // it down to the tens in colour 2.
    expectPath(47, 38, {{{}, {13, 6}, 2}, {{key('5')}, {9, 5}, 4}, {{key('5'), key('1')}, {13, 5}, 2}});

    World world;
    world.problem(47, 38, '+');
    // 1 + 4 + 3 = 8 fills the last column of a two-digit sum, which hands the answer back without
    // Enter.
    EXPECT_EQ(world.open({key('5'), key('1'), key('8')}), SlateOutcome::HandedBack);
    EXPECT_EQ(world.text(9, 4, 3), " 1 ");
    EXPECT_EQ(world.colours(9, 5, 1), "40");
    EXPECT_EQ(world.text(13, 4, 3), " 85");
    EXPECT_EQ(world.colours(13, 5, 2), "20x2");
    // Handed back: right-aligned in the answer box, green, label erased.
    EXPECT_EQ(world.text(21, 24, 3), " 85");
    EXPECT_EQ(world.colours(21, 24, 3), "20x3");
    EXPECT_EQ(world.text(17, 1, 9), "         ");
    EXPECT_EQ(world.state.answerText, " 85");
    EXPECT_EQ(world.state.answerValue, 85.0f);
    // The answer is padded to three cells, so the cursor ends at 24 + 3 = 27, not behind two
    // digits.
    EXPECT_EQ(world.cursor(), Pos(21, 27));
    EXPECT_EQ(world.con.foreground(), 2);
    EXPECT_FALSE(world.cursorShown());
    EXPECT_EQ(world.bells(), 0);
}

TEST(AdditionSlate, NinetySixPlusFiftySevenVisitsTheHundredsColumn) {
    // 6 + 7 = 13 and 1 + 9 + 5 = 15, so both columns carry; the last 1 is the second carry brought
    // down into column 4.
    const Keys keys{key('3'), key('1'), key('5'), key('1'), key('1')};
    expectPath(96, 57,
               {{{}, {13, 6}, 2},
                {Keys(keys.begin(), keys.begin() + 1), {9, 5}, 4},
                {Keys(keys.begin(), keys.begin() + 2), {13, 5}, 2},
                {Keys(keys.begin(), keys.begin() + 3), {9, 4}, 4},
                {Keys(keys.begin(), keys.begin() + 4), {13, 4}, 2}});

    World world;
    world.problem(96, 57, '+');
    EXPECT_EQ(world.open(keys), SlateOutcome::HandedBack);
    EXPECT_EQ(world.text(9, 4, 2), "11");
    EXPECT_EQ(world.colours(9, 4, 2), "40x2");
    EXPECT_EQ(world.text(13, 4, 3), "153");
    EXPECT_EQ(world.text(21, 24, 3), "153");
    EXPECT_EQ(world.state.answerValue, 153.0f);
}

TEST(AdditionSlate, DownArrowAndSpaceBarGoDownWithoutACarry) {
    World world;
    // An old carry in (9, 5) stays under DOWN ARROW ...
    world.con.setCursor(9, 5);
    // Planted in the carry's own colour before the slate opens, so opening must leave it alone
    // too.
    world.con.setColor(4, 0);
    world.con.printText("1", false);
    world.problem(23, 45, '+');
    EXPECT_EQ(world.open({key('8'), kDown, key('6')}), SlateOutcome::HandedBack);
    EXPECT_EQ(world.text(9, 5, 1), "1");
    EXPECT_EQ(world.state.answerValue, 68.0f);
    // ... and the space bar blanks it.
    world.problem(23, 45, '+');
    // The same World again: the 1 is still in (9, 5), otherwise a blank there would prove nothing.
    EXPECT_EQ(world.open({key('8'), kSpace, key('6')}), SlateOutcome::HandedBack);
    EXPECT_EQ(world.text(9, 5, 1), " ");
    EXPECT_EQ(world.state.answerValue, 68.0f);
}

TEST(AdditionSlate, RightArrowTakesTheLastDigitBackAndTheCarryStays) {
    const Keys back{key('5'), key('1'), kRight};
    expectPath(47, 38, {{back, {13, 6}, 2}, {{key('5'), key('1'), kRight, key('5'), kDown}, {13, 5}, 2}});
    {
        World world;
        world.problem(47, 38, '+');
        EXPECT_EQ(world.open(back), std::nullopt);
        EXPECT_EQ(world.text(13, 5, 2), " 5");  // (13, 5) blanked, the ones digit still shown
        EXPECT_EQ(world.text(9, 5, 1), "1");
    }
    World world;
    world.problem(47, 38, '+');
    // The 4 replaces the 5 taken back, DOWN ARROW passes the carry by, and the 7 completes 74.
    EXPECT_EQ(world.open({key('5'), key('1'), kRight, key('4'), kDown, key('7')}), SlateOutcome::HandedBack);
    EXPECT_EQ(world.text(9, 5, 1), "1");
    EXPECT_EQ(world.text(13, 4, 3), " 74");
    EXPECT_EQ(world.state.answerValue, 74.0f);  // a wrong sum is handed back all the same
    EXPECT_EQ(world.bells(), 0);
}

TEST(AdditionSlate, HelpOnF5ComesBackToTheSameCellAndColour) {
    const Keys toCarry{key('5'), kF5};
    World first;
    first.problem(47, 38, '+');
    EXPECT_EQ(first.open(toCarry), std::nullopt);
    EXPECT_EQ(first.visiblePage(), 3);

    World second;
    second.problem(47, 38, '+');
    // F1 on the first help page only rings the bell; the F5 after it still turns to page 4.
    EXPECT_EQ(second.open({key('5'), kF5, kF1, kF5}), std::nullopt);
    EXPECT_EQ(second.visiblePage(), 4);
    EXPECT_EQ(second.bells(), 1);

    // Three F5s make the full round: page 3, page 4, back to the slate. It is tried from a carry
    // cell and from an answer cell because the two differ in row and colour.
    expectPath(47, 38, {{{key('5'), kF5, kF5, kF5}, {9, 5}, 4}, {{kF5, kF5, kF5}, {13, 6}, 2}});

    World done;
    done.problem(47, 38, '+');
    EXPECT_EQ(done.open({key('5'), kF5, kF5, kF5, key('1'), key('8')}), SlateOutcome::HandedBack);
    EXPECT_EQ(done.state.answerValue, 85.0f);
}

}  // namespace
}  // namespace zel::slate_test
