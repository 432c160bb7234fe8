// The game's start-up: the hand-off file, the title, the playing field cell
// by cell, the function keys and the mode.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/game_loop.h"
#include "game/start_up.h"
#include "tests/game_pupil.h"
#include "tests/golden_screen.h"

namespace zel::game_test {
namespace {

// The playing field as the pupil sees it before the first problem.
const std::vector<std::string> kPlayingFieldText = {
    "",
    "            ╔══╦═╦══╗        ╔═════╗",
    "            ║  ║ ║  ║        ║SCORE║",
    "            ╠══╬═╬══╣        ╠═════╣",
    "╔═══════╗   ║  ║ ║  ║        ║     ║",
    "║       ║   ╠══╬═╬══╣        ╚═════╝",
    "╠═══════╣   ║  ║ ║  ║",
    "║       ║   ╠══╬═╬══╣         ╔═══╗",
    "║       ║   ║  ║ ║  ║         ║   ║",
    "║       ║   ╠══╬═╬══╣         ╚═══╝",
    "║       ║   ║  ║ ║  ║",
    "║       ║   ╠══╬═╬══╣",
    "║       ║   ║  ║ ║  ║",
    "║       ║   ╠══╬═╬══╣",
    "╚═══════╝   ║  ║ ║  ║",
    "            ╠══╬═╬══╣",
    "            ║  ║ ║  ║",
    "            ╠══╬═╬══╣",
    "            ║  ║ ║  ║",
    "            ╠══╬═╬══╣",
    "            ║  ║ ║  ║",
    "F1 = HELP   ╚══╩═╩══╝",
    "",
    "F2 = MENU   F5 = Use slate   Esc = QUIT",
    "",
};
// One entry for each screen row, in the same order as the text above. The cell counts of a row
// must add up to 40: row 2 is 12 + 9 + 8 + 7 + 4, with the ladder as the run of 9 from column 13
// and the score box as the run of 7 from column 30.
const std::vector<std::string> kPlayingFieldColours = {
    "20x40",
    "20x12 31x9 20x8 12x7 20x4",
    "20x12 31x9 20x8 12x7 20x4",
    "20x12 31x9 20x8 12x7 20x4",
    "24x9 20x3 31x9 20x8 12x7 20x4",
    "24x9 20x3 31x9 20x8 12x7 20x4",
    "24x9 20x3 31x9 20x19",
    "24 20x7 24 20x3 31x9 20x9 24x5 20x5",
    "24 20x7 24 20x3 31x9 20x9 24x5 20x5",
    "24 20x7 24 20x3 31x9 20x9 24x5 20x5",
    "24 20x7 24 20x3 31x9 20x19",
    "24 20x7 24 20x3 31x9 20x19",
    "24 20x7 24 20x3 31x9 20x19",
    "24 20x7 24 20x3 31x9 20x19",
    "24x9 20x3 31x9 20x19",
    "20x12 31x9 20x19",
    "20x12 31x9 20x19",
    "20x12 31x9 20x19",
    "20x12 31x9 20x19",
    "20x12 31x9 20x19",
    "20x12 31x9 20x19",
    "10x9 20x3 31x9 20x19",
    "20x40",
    "10x9 20x3 10x14 20x3 10x10 20",
    "20x40",
};

// The title, three seconds on page 0.
const std::vector<std::string> kTitleText = {
    "",
    "",
    "",
    "",
    "",
    "        ████████████████████████",
    "               TALLIQUORN",
    "        ████████████████████████",
    "         addition & subtraction",
    "        ████████████████████████",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};
// Here the 25 rows are laid out seven to a line, so the last two entries of the first line are
// rows 6 and 7. Rows 6 to 10 are the banner, 24 cells wide between margins of 8; the name in row 7
// and the words in row 9 have colours of their own.
const std::vector<std::string> kTitleColours = {
    "20x40",           "20x40",           "20x40",           "20x40", "20x40", "20x8 40x24 20x8", "20x8 24x24 20x8",
    "20x8 40x24 20x8", "20x8 f4x24 20x8", "20x8 40x24 20x8", "20x40", "20x40", "20x40",           "20x40",
    "20x40",           "20x40",           "20x40",           "20x40", "20x40", "20x40",           "20x40",
    "20x40",           "20x40",           "20x40",           "20x40",
};

TEST(GameStart, PlayingFieldMatchesTheTableCellByCell) {
    Game game;
    game.writeHandOff("2\r\n");
    GameState state;
    EXPECT_EQ(startUp(game.console, state), GameStep::NextProblem);

    // The whole page is compared, blanks included, so a stray character or a wrong colour in an
    // empty cell fails as well.
    expectScreen(game.platform.memory(), 0, kPlayingFieldText, kPlayingFieldColours);

    EXPECT_EQ(game.platform.memory().visiblePage.load(), 0);
    EXPECT_EQ(game.platform.memory().activePage, 0);
    EXPECT_FALSE(game.cursorShown());
    // Row 21 is the lowest open row of the ladder in the picture, just above its foot in row 22,
    // and column 13 is the ladder's left edge.
    EXPECT_EQ(state.ladderRow, 21);
    EXPECT_EQ(state.ladderCol, 13);
    EXPECT_EQ(state.resetTune, "MBT255MLL64O5CC#DD#EFF#GG#AA#B");
    EXPECT_EQ(state.correctTune, "L64T200N70");
}

TEST(GameStart, TitleStandsForThreeSecondsWhileNothingElseIsDrawn) {
    Game game;
    game.writeHandOff("2\r\n");
    std::vector<Page> titles;
    std::vector<std::int64_t> waits;
    // Each timed wait is recorded as it begins: the page as a copy, so that later drawing cannot
    // change it, and the time left until the deadline. The first entry of both lists belongs to
    // the title.
    game.platform.onTimedWait = [&](std::int64_t deadline) {
        titles.push_back(pageOf(game.platform.memory(), 0));
        waits.push_back(deadline - game.platform.nowNs());
    };
    // The time of the first wait for a key, with -1 meaning none so far. No key is scripted, so
    // nothing can cut the title short and this time must not lie before tick 55.
    std::int64_t firstKeyWaitNs = -1;
    game.platform.onKeyWait = [&] {
        if (firstKeyWaitNs < 0) firstKeyWaitNs = game.platform.nowNs();
    };
    EXPECT_EQ(game.play(), 0);

    // This has to be an ASSERT, because the lines below read the first element of both lists,
    // which does not exist when there was no timed wait.
    ASSERT_GE(titles.size(), 1u);
    // The PC clock ticks about 18.2 times a second, so 55 ticks are about 3.02 seconds.
    EXPECT_EQ(waits[0], tickStartNs(55));  // 3 seconds: 55 clock ticks
    EXPECT_GE(firstKeyWaitNs, tickStartNs(55));

    expectScreen(titles[0], kTitleText, kTitleColours);
}

TEST(GameStart, KeyOnTheTitleEndsItsWaitAndIsTheFirstAnswer) {
    Game game;
    game.writeHandOff("2\r\n");
    game.platform.scriptKey(keys::kEnter, 1000);  // pressed one second into the title
    int waits = 0;
    // The game first has to wait for a key after it has used up the Enter pressed during the
    // title, so the result of that empty answer is already on the screen here. Later waits would
    // be counted but not examined.
    game.platform.onKeyWait = [&] {
        if (++waits > 1) return;
        // Enter submitted an empty answer to the first (addition) problem: a
        // first wrong answer of 0, in yellow.
        EXPECT_LT(game.platform.nowNs(), tickStartNs(55));
        EXPECT_EQ(game.text(21, 24, 3), "  0");
        // Column 26 is the last of the three answer cells, the one that holds the 0.
        EXPECT_EQ(game.fg(21, 26), 14);
        EXPECT_EQ(game.platform.bellCount(), 1);
        EXPECT_EQ(game.problem().sign, '+');
    };
    EXPECT_EQ(game.play(), 0);
    EXPECT_EQ(waits, 1);
}

TEST(GameStart, FunctionKeysArriveAsTheGameProgrammedThem) {
    Game game;
    game.writeHandOff("2\r\n");
    GameState state;
    startUp(game.console, state);
    // The keys are queued in this order and must be read back in the same order. F1, F2 and F5
    // each arrive as a single byte, 0xC8 plus the key's number: F5 gives 0xCD. F3, F10 and PgUp
    // are not programmed and arrive as two bytes, a zero and the scan code.
    for (int n : {1, 2, 5, 3, 10}) game.platform.typeAhead(keys::f(n));
    game.platform.typeAhead(keys::kPgUp);
    EXPECT_EQ(game.console.readKey(), "\xC9");
    EXPECT_EQ(game.console.readKey(), "\xCA");
    EXPECT_EQ(game.console.readKey(), "\xCD");
    // The length of 2 is needed because the string starts with a zero byte; without it the
    // constructor would stop there and give an empty string.
    EXPECT_EQ(game.console.readKey(), std::string("\0=", 2));  // F3: scan code 61
    EXPECT_EQ(game.console.readKey(), std::string("\0D", 2));  // F10: scan code 68
    EXPECT_EQ(game.console.readKey(), std::string("\0I", 2));  // PgUp: scan code 73
}

// The bytes of a hand-off file and what start-up must make of them: the label, the mixed flag and
// the signs of the problems that follow.
struct HandOffCase {
    const char* bytes;
    const char* modeLabel;
    bool mixedMode;
    char sign;  // of every problem, or '?' for both kinds
};

class HandOffValues : public ::testing::TestWithParam<HandOffCase> {};

TEST_P(HandOffValues, ChooseTheKindOfProblem) {
    const HandOffCase& hc = GetParam();
    Game game;
    game.writeHandOff(hc.bytes);
    GameState state;
    GameStep step = startUp(game.console, state);
    EXPECT_EQ(state.modeLabel, hc.modeLabel);
    EXPECT_EQ(state.mixedMode, hc.mixedMode);

    std::set<char> signs;
    // One problem would not tell a mixed game from a plain one. The signs are therefore gathered
    // over 40 problems: a mixed game must have shown both by then, and a plain one must never have
    // strayed from its own.
    for (int problem = 0; problem < 40; ++problem) {
        ASSERT_EQ(step, GameStep::NextProblem);
        EXPECT_EQ(runStep(game.console, state, step), GameStep::AnswerKeyLoop);
        // The field is seven cells wide. "ADD/SUB" fills it, while the five characters of "  ADD"
        // and "  SUB" are followed by two blanks.
        EXPECT_EQ(game.text(13, 30, 7), std::string(hc.modeLabel) + (state.modeLabel.size() == 5 ? "  " : ""));
        const RungProblem p = game.problem();
        signs.insert(p.sign);
        EXPECT_EQ(game.text(6, 2, 7), p.sign == '+' ? "+ ADD +" : "- SUB -");
        EXPECT_EQ(state.problemType, p.sign == '+' ? ProblemKind::Addition : ProblemKind::Subtraction);
        // Answered correctly: on to the next problem.
        state.answerValue = p.answer();
        // The answer is not typed: the test skips AnswerKeyLoop and runs CheckAnswer directly, so
        // it has to set the value and put the cursor on the problem's row itself. The step
        // returned must again be NextProblem for the next round.
        game.console.setCursor(p.row, 24);
        step = runStep(game.console, state, GameStep::CheckAnswer);
    }
    if (hc.sign == '?')
        EXPECT_EQ(signs, (std::set<char>{'+', '-'}));
    else
        EXPECT_EQ(signs, std::set<char>{hc.sign});
}

// Only the first number of the first line counts: "2,1" reads as 2, with the comma ending the
// number, and a tab before the 2 is skipped, but a 2 on the second line is not looked for. 1.5 is
// not cut down to 1, which would give subtraction; it is played as mixed like other values out of
// range.
INSTANTIATE_TEST_SUITE_P(
    Game, HandOffValues,
    ::testing::Values(HandOffCase{"2\r\n", "  ADD", false, '+'}, HandOffCase{"1\r\n", "  SUB", false, '-'},
                      HandOffCase{"0\r\n", "ADD/SUB", true, '?'}, HandOffCase{"2,1", "  ADD", false, '+'},
                      // Values the menu program never writes are played as mixed.
                      HandOffCase{"7\r\n", "ADD/SUB", true, '?'}, HandOffCase{"1.5\r\n", "ADD/SUB", true, '?'},
                      HandOffCase{"-1\r\n", "ADD/SUB", true, '?'}, HandOffCase{"abc\r\n", "ADD/SUB", true, '?'},
                      // A file with characters but no number reads 0.
                      HandOffCase{"  \r\n", "ADD/SUB", true, '?'}, HandOffCase{"\r\n2\r\n", "ADD/SUB", true, '?'},
                      HandOffCase{"\t2\r\n", "  ADD", false, '+'}));

// A hand-off that cannot be used, with the short message for the screen and the line for standard
// error, which may say more than the screen does.
struct BadHandOff {
    bool present;
    const char* bytes;
    const char* message;
    const char* report;  // the line for standard error, with what to do
};

class BadHandOffFiles : public ::testing::TestWithParam<BadHandOff> {};

TEST_P(BadHandOffFiles, StopTheGameBeforeAnythingIsDrawn) {
    const BadHandOff& bc = GetParam();
    Game game;
    if (bc.present) game.writeHandOff(bc.bytes);
    bool timedWait = false;
    // The title is shown during a timed wait, so a run without one has stopped before the title.
    game.platform.onTimedWait = [&](std::int64_t) { timedWait = true; };
    // The key is scripted before the game runs, so that the wait at the end of the stop has
    // something to read and play can return. The result is then 1, where a normal end gives 0.
    game.platform.scriptKey(keys::kSpace);  // the key the stop asks for
    EXPECT_EQ(game.play(), 1);
    EXPECT_EQ(game.platform.fatalReport(), bc.report);
    EXPECT_FALSE(timedWait);  // no title was shown
    // Only the stop's two lines are on the screen, on the console as it
    // started: white on black.
    const std::string message = bc.message;
    EXPECT_EQ(game.text(1, 1, static_cast<int>(message.size())), message);
    EXPECT_EQ(game.text(2, 1, 31), "Hit any key to return to system");
    // Every cell is visited. Those outside the message in row 1 and the 31 characters of the
    // prompt in row 2 must be blank, and the colour is checked on all of them, so even a coloured
    // blank left by the playing field would be found.
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            const bool line = (r == 1 && c <= static_cast<int>(message.size())) || (r == 2 && c <= 31);
            if (!line) {
                EXPECT_EQ(game.cell(r, c).ch, ' ') << r << "," << c;
            }
            EXPECT_EQ(game.cell(r, c).attr, makeAttr(7, 0, false)) << r << "," << c;
        }
}

// For a missing file the report adds advice to the message, while the screen shows the message
// alone; for the other case both are the same.
INSTANTIATE_TEST_SUITE_P(Game, BadHandOffFiles,
                         ::testing::Values(BadHandOff{false, "", "File not found",
                                                      "File not found (start zelpick, the menu, which writes "
                                                      "Zelplay.DAT)"},
                                           BadHandOff{true, "", "Input past end of file", "Input past end of file"}));

}  // namespace
}  // namespace zel::game_test
