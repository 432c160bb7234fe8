// What both slates share: the keys each step refuses, leaving with Enter
// (and the cursor coming back behind digits typed before F5), F2 and Esc
// where they are accepted, reopening a slate for the same problem, and
// working back and forth at length.
#include <gtest/gtest.h>

#include "services/please_wait.h"
#include "tests/slate_world.h"

namespace zel::slate_test {
namespace {

using Pos = std::pair<int, int>;

// The operands as they stand on the slate, top over bottom, with '+' or '-' choosing which slate
// opens.
struct SlateProblem {
    int top, bottom;
    char sign;
};
constexpr SlateProblem kSum{47, 38, '+'};
constexpr SlateProblem kLongSum{96, 57, '+'};
constexpr SlateProblem kDifference{52, 27, '-'};

// A step is reached by playing its keys on a newly opened slate, so the tests below can add one
// more key and see what that step does with it.
struct StepAt {
    const char* name;
    SlateProblem problem;
    Keys toStep;  // the keys that lead from opening to the step
};

const StepAt kAdditionOnes{"addition AnswerDigit (13, 6)", kSum, {}};
const StepAt kAdditionTens{"addition AnswerDigit (13, 5)", kSum, {key('5'), kDown}};
// Only a sum with three digits has this step: 96 + 57 = 153 needs column 4, while 47 + 38 = 85 is
// finished after column 5.
const StepAt kAdditionHundreds{"addition AnswerDigit (13, 4)", kLongSum, {key('3'), key('1'), key('5'), key('1')}};
const StepAt kAdditionCarry{"addition CarryDigit (9, 5)", kSum, {key('5')}};
// The subtraction slate opens on the borrow cell, not on an answer cell, so no keys are needed to
// get here.
const StepAt kBorrow{"subtraction BorrowDecision (9, 6)", kDifference, {}};
const StepAt kSubtractionOnes{"subtraction AnswerDigit (13, 6)", kDifference, {key('1')}};
// The 1 borrows for 2 - 7, and 12 - 7 = 5 fills the ones column.
const StepAt kSubtractionTens{"subtraction AnswerDigit (13, 5)", kDifference, {key('1'), key('5')}};

// Works on its own copy of the keys, so the shared step constants stay as they are for the next
// key or test.
Keys then(Keys keys, std::initializer_list<KeyPress> more) {
    keys.insert(keys.end(), more);
    return keys;
}

struct Refusals {
    StepAt step;
    Keys refused;
};

TEST(Slate, EachStepRefusesTheKeysItDoesNotTake) {
    const KeyPress f3 = kF3, letter = key('a'), two = key('2'), nine = key('9');
    // The rows differ because the steps do: RIGHT ARROW is refused on the ones column of a sum,
    // where there is no digit to take back, and the borrow cell refuses 2 and 9. F2 and Esc are
    // refused at the carry cell and at both subtraction answer cells.
    const Refusals table[] = {
        {kAdditionOnes, {kF1, kRight, kUp, kDown, kLeft, kSpace, letter, kBackspace, f3}},
        {kAdditionTens, {kF1, kUp, kDown, kLeft, kSpace}},
        {kAdditionHundreds, {kF1, kUp, kLeft, kSpace}},
        {kAdditionCarry, {kF1, kF2, kEsc, kRight, kUp, kLeft, letter, kBackspace}},
        {kBorrow, {two, nine, kF1, kUp, kRight, kLeft, letter, kBackspace}},
        {kSubtractionOnes, {kF1, kF2, kEsc, kDown, kLeft, kRight, kSpace}},
        {kSubtractionTens, {kUp, kF1, kF2, kEsc, kDown, kSpace}},
    };
    // One World stops at the step, and another gets the same keys plus the refused one. The two
    // must match in everything but one more bell, and a new second World for each key keeps
    // refusals from adding up.
    for (const Refusals& row : table) {
        World before;
        before.problem(row.step.problem.top, row.step.problem.bottom, row.step.problem.sign);
        ASSERT_EQ(before.open(row.step.toStep), std::nullopt) << row.step.name;
        for (const KeyPress& refused : row.refused) {
            SCOPED_TRACE(testing::Message()
                         << row.step.name << ", key " << int(refused.ch) << "/" << int(refused.scan));
            World after;
            after.problem(row.step.problem.top, row.step.problem.bottom, row.step.problem.sign);
            EXPECT_EQ(after.open(then(row.step.toStep, {refused})), std::nullopt);
            EXPECT_EQ(after.bells(), before.bells() + 1);
            EXPECT_TRUE(after.snapshot() == before.snapshot());
            EXPECT_TRUE(after.cursorShown());
        }
    }
}

TEST(Slate, KeysTypedAheadBehindARefusedKeyAreLost) {
    World world;
    world.problem(47, 38, '+');
    // All three keys are waiting before the slate opens. Had the 5 survived the refused F1, it
    // would stand in (13, 6) with the cursor in the carry cell; had Enter survived, the slate
    // would have been left.
    world.platform.typeAhead(kF1);
    world.platform.typeAhead(key('5'));
    world.platform.typeAhead(kEnter);
    EXPECT_EQ(world.open({}), std::nullopt);
    EXPECT_EQ(world.bells(), 1);
    EXPECT_EQ(world.cursor(), Pos(13, 6));
    EXPECT_EQ(world.text(13, 6, 1), " ");
}

TEST(Slate, EnterLeavesFromEveryStepWithTheCursorBehindTheTypedDigits) {
    // The string is what already stood in the answer box when the slate was opened; the digits
    // worked on the slate must not mix with it.
    const std::pair<StepAt, std::string> table[] = {
        {kAdditionOnes, ""}, {kAdditionOnes, "4"},     {kAdditionCarry, "45"},
        {kAdditionTens, ""}, {kAdditionHundreds, "1"}, {kBorrow, ""},
        {kBorrow, "12"},     {kSubtractionOnes, "7"},  {kSubtractionTens, "123"},
    };
    for (const auto& [step, typed] : table) {
        SCOPED_TRACE(testing::Message() << step.name << ", typed \"" << typed << "\"");
        World world;
        world.problem(step.problem.top, step.problem.bottom, step.problem.sign, typed);
        EXPECT_EQ(world.open(then(step.toStep, {kEnter})), SlateOutcome::Left);
        // Behind the typed digits, not at the saved start of the box: "45" gives column 26,
        // nothing typed gives 24.
        EXPECT_EQ(world.cursor(), Pos(21, 24 + static_cast<int>(typed.size())));
        EXPECT_EQ(world.state.answerText, typed);
        EXPECT_EQ(world.state.attemptCount, 0.0f);
        EXPECT_EQ(world.text(21, 24, static_cast<int>(typed.size())), typed);
        EXPECT_EQ(world.text(17, 1, 9), "         ");
        // Blanks alone would not do, since a coloured background would still show where the label
        // was.
        for (int c = 1; c <= 9; ++c) EXPECT_EQ(attrBg(world.cell(17, c).attr), 0);
        EXPECT_EQ(world.con.foreground(), 2);
        EXPECT_EQ(world.con.background(), 0);
        EXPECT_FALSE(world.cursorShown());
        EXPECT_EQ(world.text(11, 5, 2), std::to_string(step.problem.bottom));  // the work stays
        EXPECT_EQ(world.bells(), 0);
    }
}

TEST(Slate, F2SwitchesToTheMenuWhereAccepted) {
    for (const StepAt& step : {kAdditionOnes, kAdditionTens, kBorrow}) {
        SCOPED_TRACE(step.name);
        World world;
        world.problem(step.problem.top, step.problem.bottom, step.problem.sign);
        // The switch leaves the slate as an exception, so there is no outcome to compare; the
        // World outlives it and still holds the last screen.
        EXPECT_THROW(world.open(then(step.toStep, {kF2})), ProgramSwitched);
        EXPECT_EQ(world.platform.programsStarted(), std::vector<std::string>{"zelpick"});
        EXPECT_EQ(world.text(10, 14, 12), "Please Wait!");
        EXPECT_FALSE(world.cursorShown());
    }
}

TEST(Slate, EscEndsTheGameWithAClearedScreenWhereAccepted) {
    for (const StepAt& step : {kAdditionOnes, kAdditionHundreds, kBorrow}) {
        SCOPED_TRACE(step.name);
        World world;
        // The typed 9 puts something in the answer box that the clearing has to remove as well.
        world.problem(step.problem.top, step.problem.bottom, step.problem.sign, "9");
        EXPECT_EQ(world.open(then(step.toStep, {kEsc})), SlateOutcome::Quit);
        for (int r = 1; r <= kRows; ++r) {
            EXPECT_EQ(world.text(r, 1, kCols), std::string(kCols, ' '));
            EXPECT_EQ(world.colours(r, 1, 3), "70x3");
        }
        EXPECT_EQ(world.con.foreground(), 7);
    }
}

TEST(Slate, ReopenedAdditionSlateRedrawsTheOperandsAndKeepsEarlierWork) {
    World world;
    world.problem(47, 38, '+');
    EXPECT_EQ(world.open({key('5'), key('1'), kEnter}), SlateOutcome::Left);
    // Spoils the operands and the line under them; without this the old drawing would pass for a
    // new one.
    for (int row : {10, 11, 12}) {
        world.con.setCursor(row, 4);
        world.con.printText("xxx", false);
    }
    world.problem(47, 38, '+');
    EXPECT_EQ(world.open({}), std::nullopt);
    EXPECT_EQ(world.text(10, 4, 3), " 47");
    EXPECT_EQ(world.text(11, 4, 3), " 38");
    EXPECT_EQ(world.text(12, 4, 3), "\xC4\xC4\xC4");
    EXPECT_EQ(world.text(9, 5, 1), "1");
    EXPECT_EQ(world.colours(9, 5, 1), "40");
    EXPECT_EQ(world.text(13, 6, 1), "5");
    EXPECT_EQ(world.cursor(), Pos(13, 6));
    // The 5 and the carry are still on the screen, but the count starts over with the cursor back
    // on the ones column.
    EXPECT_EQ(world.state.slateDigitCount, 0.0f);
    EXPECT_EQ(world.text(17, 1, 9), "F5 = HELP");
}

TEST(Slate, ReopenedSubtractionSlateClearsTheBorrowAndKeepsTheAnswerRow) {
    World world;
    world.problem(52, 27, '-');
    EXPECT_EQ(world.open({key('1'), key('5'), kEnter}), SlateOutcome::Left);
    EXPECT_EQ(world.text(9, 6, 1), "1");  // the borrow stays drawn while closed
    world.problem(52, 27, '-');
    EXPECT_EQ(world.open({}), std::nullopt);
    // Unlike the addition slate's carry, the borrow goes when the slate is reopened, and the
    // cursor waits for that decision again.
    EXPECT_EQ(world.text(9, 4, 3), "   ");
    EXPECT_EQ(world.text(10, 4, 3), " 52");
    EXPECT_EQ(world.colours(10, 5, 2), "20x2");
    EXPECT_EQ(world.text(13, 6, 1), "5");
    EXPECT_EQ(world.cursor(), Pos(9, 6));
}

TEST(Slate, WorkingBackAndForthAtLengthStillEnds) {
    // Recursive steps would need a stack frame per key; these loops need none.
    constexpr int kRounds = 100000;
    World sum;
    sum.problem(47, 38, '+');
    Keys keys;
    // Each round ends where it began: 5 goes up to the carry cell, DOWN ARROW to the tens, RIGHT
    // ARROW back to the ones.
    for (int i = 0; i < kRounds; ++i) keys.insert(keys.end(), {key('5'), kDown, kRight});
    keys.insert(keys.end(), {key('5'), key('1'), key('8')});
    EXPECT_EQ(sum.open(keys), SlateOutcome::HandedBack);
    EXPECT_EQ(sum.state.answerValue, 85.0f);

    World difference;
    difference.problem(52, 27, '-');
    keys.clear();
    // The 1 leads from the borrow cell to the ones column and UP ARROW leads back, so the closing
    // 1, 5, 2 work 52 - 27 = 25 from the start.
    for (int i = 0; i < kRounds; ++i) keys.insert(keys.end(), {key('1'), kUp});
    keys.insert(keys.end(), {key('1'), key('5'), key('2')});
    EXPECT_EQ(difference.open(keys), SlateOutcome::HandedBack);
    EXPECT_EQ(difference.state.answerValue, 25.0f);
    // No bell in half a million keys means that no round went astray onto a step that refuses its
    // next key.
    EXPECT_EQ(sum.bells() + difference.bells(), 0);
}

}  // namespace
}  // namespace zel::slate_test
