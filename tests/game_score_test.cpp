// The score and count boxes: single-precision percentages, the "%" overflow
// of the count, and the top rung's preview.
#include <gtest/gtest.h>

#include "game/game_loop.h"
#include "game/score.h"
#include "tests/game_pupil.h"

namespace zel::game_test {
namespace {

// One answered problem: the counts before it, whether the answer was right, and the two texts
// expected afterwards. The expected count includes the problem just answered, so 20 right of 79
// followed by a right answer is shown as 21 of 80.
struct ScoreCase {
    int correctBefore;
    int answeredBefore;
    bool correct;
    const char* percent;  // row 5, columns 31 to 35
    const char* count;    // row 9 from column 32
};

class ScoreTexts : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTexts, AreWorkedInSinglePrecisionOneStepAtATime) {
    const ScoreCase& sc = GetParam();
    Game game;
    GameState state;
    state.correctCount = sc.correctBefore;
    state.problemsAnswered = sc.answeredBefore;
    updateScore(game.console, state, sc.correct);
    EXPECT_EQ(game.text(5, 31, 5), sc.percent);
    // The number of cells read follows the expected text, so "%1000" is read as five cells and the
    // other counts as three.
    EXPECT_EQ(game.text(9, 32, static_cast<int>(std::string(sc.count).size())), sc.count);
    EXPECT_EQ(game.fg(5, 31), 1);
    EXPECT_EQ(game.bg(5, 31), 2);
    EXPECT_EQ(game.fg(9, 32), 2);
    EXPECT_EQ(game.bg(9, 32), 4);
}

// The count has three places. 999 just fills them, while 1000 does not fit and is shown whole
// behind a "%", with no digit cut off.
INSTANTIATE_TEST_SUITE_P(
    Game, ScoreTexts,
    ::testing::Values(ScoreCase{0, 0, true, "100.0", "  1"}, ScoreCase{0, 0, false, "  0.0", "  1"},
                      ScoreCase{0, 2, true, " 33.3", "  3"}, ScoreCase{1, 2, true, " 66.7", "  3"},
                      ScoreCase{0, 6, true, " 14.3", "  7"},
                      // 21 / 80 is stored as 0.26249999, times 100 as 26.249998;
                      // worked in one go it would be 26.25 and show 26.3.
                      ScoreCase{20, 79, true, " 26.2", " 80"}, ScoreCase{998, 998, true, "100.0", "999"},
                      ScoreCase{999, 999, true, "100.0", "%1000"}, ScoreCase{0, 999, false, "  0.0", "%1000"}));

TEST(TopRung, PreviewIsRoundedOnceAndTheFinalScoreStepByStep) {
    Game game;
    GameState state;
    state.correctCount = 20;
    state.problemsAnswered = 79;
    state.ladderRow = 3;
    state.ladderCol = 13;
    state.correctAnswer = 57;
    // An answer equal to correctAnswer sends CheckAnswer down the path for a right one.
    state.answerValue = 57;
    state.answerText = "57";
    state.correctTune = "L64T200N70";
    state.resetTune = "MBT255MLL64O5CC#DD#EFF#GG#AA#B";
    game.console.setColor(2, 0);
    game.console.setCursor(3, 26);

    int sirenWaits = 0;
    // The hook runs while the step is still waiting, so it sees the preview. By the time runStep
    // returns, the final score has replaced it.
    game.platform.onTimedWait = [&](std::int64_t) {
        ++sirenWaits;
        // (20 * 100 + 100) / 80 = 26.25 exactly, shown as 26.3.
        EXPECT_EQ(game.text(5, 31, 5), " 26.3");
        EXPECT_EQ(game.text(9, 32, 3), " 80");
        EXPECT_EQ(game.text(3, 24, 3), " 57");
    };
    EXPECT_EQ(runStep(game.console, state, GameStep::CheckAnswer), GameStep::NextProblem);
    EXPECT_EQ(sirenWaits, 1);
    // The final text comes from the stepwise sum, 21 / 80 first and then times 100, and so ends a
    // tenth below the preview.
    EXPECT_EQ(game.text(5, 31, 5), " 26.2");
    EXPECT_EQ(game.text(9, 32, 3), " 80");
    EXPECT_EQ(state.ladderRow, 21);
    EXPECT_EQ(state.correctCount, 21);
    EXPECT_EQ(state.problemsAnswered, 80);
    EXPECT_TRUE(state.answerText.empty());
    EXPECT_EQ(state.answerValue, 0);
}

}  // namespace
}  // namespace zel::game_test
