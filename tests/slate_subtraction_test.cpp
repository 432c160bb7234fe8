// The subtraction work slate: the borrow decision and its drawing, the two
// answer digits, deciding again with UP ARROW, and the worked differences.
#include <gtest/gtest.h>

#include "tests/slate_world.h"

namespace zel::slate_test {
namespace {

using Pos = std::pair<int, int>;

// open() returns nullopt when the slate asks for a key beyond those scripted, so an empty script
// stops at the first question it asks. The three-cell rows end at column 6, with tens in column 5
// and ones in column 6, so a cursor at (9, 6) stands above the ones.
TEST(SubtractionSlate, OpensAtTheBorrowDecisionWithRowNineCleared) {
    World world;
    world.con.setCursor(9, 4);
    world.con.printText("xyz", false);  // left over from an earlier opening
    world.problem(52, 27, '-');
    EXPECT_EQ(world.open({}), std::nullopt);
    EXPECT_EQ(world.text(9, 4, 3), "   ");
    EXPECT_EQ(world.text(10, 4, 3), " 52");
    EXPECT_EQ(world.text(11, 4, 3), " 27");
    EXPECT_EQ(world.text(12, 4, 3), "\xC4\xC4\xC4");
    EXPECT_EQ(world.text(17, 1, 9), "F5 = HELP");
    EXPECT_EQ(world.cursor(), Pos(9, 6));
    EXPECT_TRUE(world.cursorShown());
}

// Each block runs the same key sequence one key further. A fresh world is needed each time,
// because open() reports a failure in a world that has already run out of keys.
TEST(SubtractionSlate, FiftyTwoMinusTwentySevenBorrows) {
    {
        World world;
        world.problem(52, 27, '-');
        EXPECT_EQ(world.open({key('1')}), std::nullopt);
        EXPECT_EQ(world.text(9, 4, 3), "  1");
        EXPECT_EQ(world.colours(9, 6, 1), "04");  // black on red
        EXPECT_EQ(world.text(10, 4, 3), " 42");
        // Each pair is a foreground and a background hex digit, and "x3" after a pair repeats it
        // for three cells: e0 is yellow on black, 20 green on black.
        EXPECT_EQ(world.colours(10, 5, 2), "e0 04");  // lowered tens digit yellow, ones digit in the red block
        EXPECT_EQ(world.cursor(), Pos(13, 6));
        // The current colours must be back to green on black after the red block, since the answer
        // digits are drawn next.
        EXPECT_EQ(world.con.foreground(), 2);
        EXPECT_EQ(world.con.background(), 0);
    }
    {
        World world;
        world.problem(52, 27, '-');
        EXPECT_EQ(world.open({key('1'), key('5')}), std::nullopt);
        // Digits go in from right to left: the ones in column 6, then the tens in column 5.
        EXPECT_EQ(world.cursor(), Pos(13, 5));
        EXPECT_EQ(world.state.slateDigitCount, 1.0f);
    }
    World world;
    world.problem(52, 27, '-');
    EXPECT_EQ(world.open({key('1'), key('5'), key('2')}), SlateOutcome::HandedBack);
    EXPECT_EQ(world.text(13, 4, 3), " 25");
    EXPECT_EQ(world.colours(13, 5, 2), "20x2");
    EXPECT_EQ(world.text(21, 24, 3), " 25");
    EXPECT_EQ(world.state.answerValue, 25.0f);
    EXPECT_EQ(world.text(17, 1, 9), "         ");
    // The answer fills columns 24 to 26 of the answer box, so the cursor lands behind it at 27.
    EXPECT_EQ(world.cursor(), Pos(21, 27));
}

TEST(SubtractionSlate, FortyFiveMinusThirtyEightNeedsATensZero) {
    World world;
    world.problem(45, 38, '-');
    // After the borrow, 15 - 8 gives 7 and 3 - 3 gives 0. The zero has to be typed because the
    // slate hands back on the second digit; answerText keeps it, while the answer box shows a
    // plain 7.
    EXPECT_EQ(world.open({key('1'), key('7'), key('0')}), SlateOutcome::HandedBack);
    EXPECT_EQ(world.text(10, 4, 3), " 35");
    EXPECT_EQ(world.text(13, 4, 3), " 07");
    EXPECT_EQ(world.state.answerText, " 07");
    EXPECT_EQ(world.state.answerValue, 7.0f);
    EXPECT_EQ(world.text(21, 24, 3), "  7");
}

TEST(SubtractionSlate, NoBorrowDrawsNothing) {
    for (KeyPress noBorrow : {kDown, kSpace, key('0')}) {
        SCOPED_TRACE(static_cast<int>(noBorrow.ch));
        World world;
        world.problem(58, 23, '-');
        EXPECT_EQ(world.open({noBorrow}), std::nullopt);
        EXPECT_EQ(world.text(9, 4, 3), "   ");
        EXPECT_EQ(world.text(10, 4, 3), " 58");
        EXPECT_EQ(world.colours(10, 4, 3), "20x3");
        EXPECT_EQ(world.cursor(), Pos(13, 6));
        EXPECT_EQ(world.bells(), 0);

        World done;
        done.problem(58, 23, '-');
        EXPECT_EQ(done.open({noBorrow, key('5'), key('3')}), SlateOutcome::HandedBack);
        EXPECT_EQ(done.state.answerValue, 35.0f);
    }
}

TEST(SubtractionSlate, ABorrowOnATensDigitOfOneLowersItToZero) {
    World world;
    // 5 - 2 needs no borrow, yet the slate carries out the one asked for. The lowered tens digit
    // shows as 0, not as a blank.
    world.problem(15, 12, '-');
    EXPECT_EQ(world.open({key('1')}), std::nullopt);
    EXPECT_EQ(world.text(10, 5, 1), "0");
}

TEST(SubtractionSlate, UpArrowDecidesTheBorrowAgain) {
    // Borrowed, typed the ones digit, stepped back with RIGHT ARROW, then UP.
    const Keys keys{key('1'), key('5'), kRight, kUp};
    World world;
    world.problem(52, 27, '-');
    // Typing 5 moved the cursor on to the tens column, so RIGHT ARROW brings it back to the ones,
    // and UP ARROW leaves from there for row 9.
    EXPECT_EQ(world.open(keys), std::nullopt);
    EXPECT_EQ(world.cursor(), Pos(9, 6));
    EXPECT_EQ(world.text(9, 4, 3), "   ");
    EXPECT_EQ(world.text(10, 4, 3), " 52");
    EXPECT_EQ(world.colours(10, 5, 2), "20x2");
    EXPECT_EQ(world.text(13, 5, 2), " 5");  // the ones digit stays until typed over
    EXPECT_EQ(world.state.slateDigitCount, 0.0f);

    // Now without a borrow: the wrong difference 35 is handed back.
    World done;
    done.problem(52, 27, '-');
    Keys all = keys;
    all.insert(all.end(), {kDown, key('5'), key('3')});
    EXPECT_EQ(done.open(all), SlateOutcome::HandedBack);
    EXPECT_EQ(done.text(10, 4, 3), " 52");
    EXPECT_EQ(done.state.answerValue, 35.0f);
    EXPECT_EQ(done.bells(), 0);
}

TEST(SubtractionSlate, HelpOnF5ShowsTheSubtractionPages) {
    World world;
    world.problem(52, 27, '-');
    EXPECT_EQ(world.open({kF5}), std::nullopt);
    EXPECT_EQ(world.visiblePage(), 1);

    World back;
    back.problem(52, 27, '-');
    // The first F5 opens the help and the third returns to page 0. The cursor is then at the ones
    // digit, so the borrow already decided is not asked for again.
    EXPECT_EQ(back.open({key('1'), kF5, kF5, kF5}), std::nullopt);
    EXPECT_EQ(back.visiblePage(), 0);
    EXPECT_EQ(back.cursor(), Pos(13, 6));
    EXPECT_TRUE(back.cursorShown());

    World done;
    done.problem(52, 27, '-');
    EXPECT_EQ(done.open({key('1'), kF5, kF5, kF5, key('5'), key('2')}), SlateOutcome::HandedBack);
    EXPECT_EQ(done.state.answerValue, 25.0f);
}

}  // namespace
}  // namespace zel::slate_test
