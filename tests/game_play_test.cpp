// Whole games on the headless console: the pupil reads each problem off its
// rung and types; the screens are checked as characters and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/program_error.h"
#include "tests/game_pupil.h"

namespace zel::game_test {
namespace {

// The row of the bottom rung. Rungs stand two rows apart, so rung k is on row 21 - 2 * (k - 1):
// the second on 19, the tenth on 3.
constexpr int kBottom = 21;

// A pitch as the PC timer's divisor: its input clock over hz, rounded down, so 3520 Hz gives 338.
// Below 19 Hz the result would not fit in 16 bits.
std::uint16_t divisorFor(int hz) { return static_cast<std::uint16_t>(1193180 / hz); }

// The sounds the player started, in order.
std::vector<SoundEntry> soundsPlayed(const HeadlessPlatform& platform) {
    // Just the entry of each start is kept, so the comparisons cover pitch, length and order.
    std::vector<SoundEntry> out;
    for (const SoundStart& s : platform.soundLog()) out.push_back(s.entry);
    return out;
}

// The tune of a cleared ladder: twelve semitones of octave 5, 7 sound ticks each.
void appendResetTune(std::vector<SoundEntry>& out) {
    for (int hz : {2093, 2218, 2350, 2489, 2637, 2794, 2960, 3136, 3323, 3520, 3730, 3951})
        out.push_back(SoundEntry{divisorFor(hz), 7});
}

// The tests drive the game from handlers set before play(). onKeyWait runs when the game wants a
// key and nothing is left to type; it checks the screen and scripts the next keys. A handler that
// scripts nothing ends the input and with it the game, so the count of waits checked after play()
// proves that the stages were reached.
struct PlayTest : ::testing::Test {
    Game game;
    int waits = 0;  // key waits with nothing left to type
    // The hand-off picks the kind of problem: 2 gives additions, 1 subtractions, 0 both. It is
    // written before the test body runs, so a test can still replace it ahead of play().
    void SetUp() override { game.writeHandOff("2\r\n"); }
    void type(const std::string& keys) { game.platform.scriptText(keys); }
    static std::string answerKeys(int value) { return std::to_string(value) + "\r"; }

    // Compares character and attribute cell by cell on page 0, one byte of codes per cell. Box
    // characters must therefore come through cp437(), as their UTF-8 form takes several bytes. The
    // cast keeps codes above 127 from turning negative where char is signed.
    void expectCells(int row, int col, const std::string& codes, int fg, int bg, bool blink = false) {
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const int c = col + static_cast<int>(i);
            EXPECT_EQ(game.cell(row, c).ch, static_cast<std::uint8_t>(codes[i])) << "row " << row << " col " << c;
            EXPECT_EQ(game.cell(row, c).attr, makeAttr(fg, bg, blink)) << "row " << row << " col " << c;
        }
    }
    // Both fields are compared at full width, leading spaces included: one right of three is "
    // 33.3" and "  3". Fields of spaces mean that no score has been written yet.
    void expectScore(const std::string& percent, const std::string& count) {
        expectCells(5, 31, percent, 1, 2);
        expectCells(9, 32, count, 2, 4);
    }
};

// Ten right answers in a row, then an eleventh key wait that looks at the cleared ladder. The two
// handlers share problems and answers: the key handler records each answer, and the timed one
// looks for them on the full ladder.
TEST_F(PlayTest, ClimbOfTenRungsSetsOffTheSirenAndClearsTheLadder) {
    int problems = 0;
    int answers[10] = {};
    int sirenWaits = 0;
    game.platform.onTimedWait = [&](std::int64_t deadline) {
        // problems becomes 10 when the tenth problem is asked, so this passes over the earlier
        // timed waits and leaves the one that follows the tenth answer.
        if (problems != 10) return;
        ++sirenWaits;
        // The end of the siren: the count and score of the tenth problem are
        // written, the ladder still stands with every answer in its box.
        EXPECT_EQ(deadline, tickStartNs(ticksAt(game.platform.nowNs()) + 36));  // two seconds
        expectScore("100.0", " 10");
        for (int k = 1; k <= 10; ++k) {
            const int row = kBottom - 2 * (k - 1);
            expectCells(row, 24, field3(answers[k - 1]), 2, 0);
            // Neighbouring boxes share a border, so the line under a rung is a joint, except under
            // the bottom rung, where the box closes.
            expectCells(row + 1, 23, cp437(k == 1 ? "╚═══╝" : "╠═══╣"), 2, 0);
            // Working the sum out again from the operands on screen shows that the problem text
            // still stands too, not just the answer.
            EXPECT_EQ(game.problemAt(row).answer(), answers[k - 1]);
        }
        expectCells(2, 23, cp437("╔═══╗"), 2, 0);
    };
    game.platform.onKeyWait = [&] {
        ++problems;
        const RungProblem p = game.problem();
        if (problems <= 10) {
            EXPECT_EQ(p.row, kBottom - 2 * (problems - 1));
            EXPECT_EQ(game.cursorCol(), 24);
            EXPECT_TRUE(game.cursorShown());
            // The score lags one behind the problem number: while the third problem is open, two
            // are counted.
            if (problems > 1) expectScore("100.0", field3(problems - 1));
            answers[problems - 1] = p.answer();
            type(answerKeys(p.answer()));
            return;
        }
        // The eleventh problem stands on the bottom rung of a cleared ladder.
        EXPECT_EQ(p.row, kBottom);
        // The box column is blanked in colour 6, six cells wide. On row 20 that holds for column
        // 22 alone, because the top of the new bottom box begins at column 23.
        for (int row = 1; row <= 19; ++row) expectCells(row, 22, "      ", 6, 0);
        expectCells(20, 22, " ", 6, 0);
        expectCells(20, 23, cp437("╔═══╗"), 2, 0);
        expectCells(21, 23, cp437("║   ║"), 2, 0);
        expectCells(22, 23, cp437("╚═══╝"), 2, 0);
        // The upper rungs have lost operands and sign: columns 14-15, 17 and 19-20 are blank
        // between the ladder's sides in 16 and 18. Row 21 is left out, as it already carries the
        // new problem.
        for (int row = 3; row <= 19; row += 2) expectCells(row, 14, cp437("  ║ ║  "), 3, 1);
        expectScore("100.0", " 10");
        EXPECT_EQ(game.platform.bellCount(), 0);
        game.platform.scriptPause(1000);  // time for the tune to play
    };
    EXPECT_EQ(game.play(), 0);
    EXPECT_EQ(problems, 11);
    // The timed handler is called once per deadline, so 1 means a single two-second wait, and also
    // that the checks inside it ran.
    EXPECT_EQ(sirenWaits, 1);

    // Nine short tunes below the top (3520 Hz, 9 sound ticks while the
    // articulation is still normal), no tune for the top answer, the siren's
    // 232 tones of one clock tick (33 sound ticks) rising from 360 Hz to
    // 1510 Hz and falling back, then the tune of the cleared ladder.
    std::vector<SoundEntry> want(9, SoundEntry{divisorFor(3520), 9});
    // Each loop gives 116 tones, and f = 1500 is in both, so 1510 Hz is expected twice running at
    // the peak.
    for (int f = 350; f <= 1500; f += 10) want.push_back(SoundEntry{divisorFor(f + 10), 33});
    for (int f = 1500; f >= 350; f -= 10) want.push_back(SoundEntry{divisorFor(f + 10), 33});
    appendResetTune(want);
    // This checks the expected list itself, so a slip in the loops above shows up apart from a
    // fault in the game's sounds.
    EXPECT_EQ(want.size(), 9u + 232u + 12u);
    EXPECT_TRUE(soundsPlayed(game.platform) == want) << soundsPlayed(game.platform).size() << " sounds";
}

// Two wrong answers on the bottom rung. Blank cells look alike, so the attribute tells them apart:
// colour 6 where the game has blanked the box column, colour 2 where it has left it alone.
TEST_F(PlayTest, SecondMissOnTheBottomRungBlanksOnlyRows19And20OfTheBoxColumn) {
    int answer = 0;
    bool redShown = false;
    game.platform.onTimedWait = [&](std::int64_t) {
        if (waits == 0) return;  // the title
        // The correct answer blinks red in the box for two seconds.
        expectCells(kBottom, 24, field3(answer), 4, 0, true);
        // Checked after play(), since without it the test would pass even if the red answer never
        // came up.
        redShown = true;
    };
    game.platform.onKeyWait = [&] {
        if (++waits == 1) {
            answer = game.problem().answer();
            // Both wrong answers are scripted together, so the next key wait comes after the miss
            // has been dealt with.
            type(answerKeys(answer + 1) + answerKeys(answer + 2));
            return;
        }
        if (waits > 2) return;
        EXPECT_EQ(game.problem().row, kBottom);  // the pupil stays on the bottom rung
        EXPECT_EQ(game.cursorCol(), 24);
        expectCells(18, 22, "      ", 2, 0);  // untouched
        expectCells(19, 22, "      ", 6, 0);
        expectCells(20, 22, " ", 6, 0);
        expectCells(20, 23, cp437("╔═══╗"), 2, 0);
        expectCells(21, 23, cp437("║   ║"), 2, 0);
        expectCells(22, 23, cp437("╚═══╝"), 2, 0);
        expectScore("  0.0", "  1");
        EXPECT_EQ(game.platform.bellCount(), 1);  // the first wrong answer only
        game.platform.scriptPause(1000);          // time for the tune to play
    };
    EXPECT_EQ(game.play(), 0);
    EXPECT_TRUE(redShown);
    EXPECT_EQ(waits, 2);
    // The 90 Hz tone of 20 clock ticks, then the tune of the cleared ladder.
    std::vector<SoundEntry> want{SoundEntry{divisorFor(90), 660}};
    // The 660 above is 20 clock ticks of 33 sound ticks each, the same rate as the siren's.
    appendResetTune(want);
    EXPECT_TRUE(soundsPlayed(game.platform) == want) << soundsPlayed(game.platform).size() << " sounds";
}

// A first wrong answer leaves the problem open and uncounted; the right one after it scores in
// full, 1 of 1.
TEST_F(PlayTest, WrongThenRightCountsAsCorrectAndClimbs) {
    int answer = 0;
    game.platform.onKeyWait = [&] {
        ++waits;
        if (waits == 1) {
            answer = game.problem().answer();
            type(answerKeys(answer + 1));
        } else if (waits == 2) {
            // The wrong answer stays in the box in yellow, set to the right, while the cursor goes
            // back to the first column for another try.
            expectCells(kBottom, 24, field3(answer + 1), 14, 0);
            EXPECT_EQ(game.cursorRow(), kBottom);
            EXPECT_EQ(game.cursorCol(), 24);
            EXPECT_TRUE(game.cursorShown());
            EXPECT_EQ(game.platform.bellCount(), 1);
            expectScore("     ", "   ");  // nothing counted yet
            type(answerKeys(answer));
        } else if (waits == 3) {
            expectCells(kBottom, 24, field3(answer), 2, 0);
            EXPECT_EQ(game.problem().row, 19);
            expectScore("100.0", "  1");
        }
    };
    EXPECT_EQ(game.play(), 0);
    EXPECT_EQ(waits, 3);
}

TEST_F(PlayTest, YellowFirstAnswerStaysUntilDigitsOverwriteIt) {
    game.platform.onKeyWait = [&] {
        ++waits;
        if (waits == 1) {
            type("5\r");  // never right: additions give 20 or more
        } else if (waits == 2) {
            expectCells(kBottom, 24, "  5", 14, 0);
            // No Enter here: the digits must stay in the box, not yet judged, for the next wait to
            // see them.
            type("42");
        } else if (waits == 3) {
            // Typing fills the box from the left, so 42 covers the two spaces of "  5" and the
            // yellow 5 remains in column 26.
            expectCells(kBottom, 24, "42", 2, 0);
            expectCells(kBottom, 26, "5", 14, 0);
        }
    };
    EXPECT_EQ(game.play(), 0);
    EXPECT_EQ(waits, 3);
}

TEST_F(PlayTest, FourFiveBackspaceEnterSubmitsFour) {
    game.platform.onKeyWait = [&] {
        ++waits;
        if (waits == 1) {
            type("45\b");
        } else if (waits == 2) {
            // Backspace blanks the cell of the 5 and puts the cursor back on it, in column 25.
            expectCells(kBottom, 24, "4 ", 2, 0);
            EXPECT_EQ(game.cursorCol(), 25);
            type("\r");
        } else if (waits == 3) {
            expectCells(kBottom, 24, "  4", 14, 0);  // judged as 4: a first wrong answer
            EXPECT_EQ(game.platform.bellCount(), 1);
        }
    };
    EXPECT_EQ(game.play(), 0);
    EXPECT_EQ(waits, 3);
}

// The first problem of a game depends only on the time of day of the
// start-up's reseed: find a time whose first subtraction has equal operands.
TimeOfDay timeWithEqualOperands() {
    // Tries each hundredth of a second from 10:00 to 11:00. The divisions split the count since
    // midnight: 3612345 becomes 10:02:03.45.
    for (int cs = 10 * 360000; cs < 11 * 360000; ++cs) {
        // A new platform and console for each try, so that draws made for an earlier time cannot
        // affect this one.
        HeadlessPlatform scratch;
        const TimeOfDay t{cs / 360000, cs / 6000 % 60, cs / 100 % 60, cs % 100};
        scratch.setTimeOfDay(t);
        Console c(scratch);
        c.reseedFromClock();
        // These draws must match the game's own in order and arithmetic, top operand first; if the
        // game draws differently, the time found no longer gives equal operands.
        const float top = std::floor(c.randomUnit() * 99.0f);
        const float bottom = std::floor(c.randomUnit() * 99.0f);
        // Equal operands must also have two digits: 37 and 37 end the search, 7 and 7 do not.
        if (top >= 10 && top == bottom) return t;
    }
    throw std::runtime_error("no such time");
}

TEST_F(PlayTest, EnterOnAnEmptyBoxIsRightWhenTheAnswerIsZero) {
    // Replaces the additions chosen in SetUp; opening the file for writing drops its old contents.
    game.writeHandOff("1\r\n");
    game.platform.setTimeOfDay(timeWithEqualOperands());
    game.platform.onKeyWait = [&] {
        ++waits;
        if (waits == 1) {
            const RungProblem p = game.problem();
            // A failed ASSERT leaves this handler, not the test. Nothing is typed then, so the
            // count of waits fails as well.
            ASSERT_EQ(p.sign, '-');
            ASSERT_EQ(p.top, p.bottom);
            EXPECT_EQ(game.text(kBottom, 14, 2), game.text(kBottom, 19, 2));
            type("\r");
        } else if (waits == 2) {
            expectCells(kBottom, 24, "  0", 2, 0);
            EXPECT_EQ(game.problem().row, 19);
            expectScore("100.0", "  1");
            EXPECT_EQ(game.platform.bellCount(), 0);
        }
    };
    EXPECT_EQ(game.play(), 0);
    EXPECT_EQ(waits, 2);
}

TEST_F(PlayTest, DigitTypedDuringTheTwoSecondWaitShowsInTheNextBox) {
    std::int64_t deadline = -1;
    game.platform.onTimedWait = [&](std::int64_t d) { deadline = d; };
    game.platform.onKeyWait = [&] {
        ++waits;
        if (waits == 1) {
            const int answer = game.problem().answer();
            // Two wrong answers make a miss and start the two-second wait; the 7 scripted next
            // arrives during that wait.
            type(answerKeys(answer + 1) + answerKeys(answer + 1));
            game.platform.scriptKey(HeadlessPlatform::key('7'), 500);
        } else if (waits == 2) {
            EXPECT_LT(game.platform.nowNs(), deadline);  // the wait ended at the key
            expectCells(kBottom, 24, "7", 2, 0);
            EXPECT_EQ(game.cursorCol(), 25);
            expectScore("  0.0", "  1");
        }
    };
    EXPECT_EQ(game.play(), 0);
    EXPECT_EQ(waits, 2);
}

// The score after each answer is read at the following wait: 1 of 1, 1 of 2, then 1 of 3.
TEST_F(PlayTest, ScoreOfOneRightAndTwoMissed) {
    game.platform.onKeyWait = [&] {
        ++waits;
        if (waits == 4) expectScore(" 33.3", "  3");
        if (waits > 3) return;
        const int answer = game.problem().answer();
        if (waits == 1)
            type(answerKeys(answer));
        else
            type(answerKeys(answer + 1) + answerKeys(answer + 1));
        if (waits == 2) expectScore("100.0", "  1");
        if (waits == 3) expectScore(" 50.0", "  2");
    };
    EXPECT_EQ(game.play(), 0);
    EXPECT_EQ(waits, 4);
}

TEST_F(PlayTest, FunctionKeyOneShowsTheProgramHelpAndComesBack) {
    PageSnapshot before;
    game.platform.onKeyWait = [&] {
        ++waits;
        auto& mem = game.platform.memory();
        if (waits == 1) {
            type("4");
        } else if (waits == 2) {
            // Taken with the 4 already in the box, so the comparison after the help covers a
            // half-typed answer. A snapshot holds cells only, which is why the cursor is checked
            // separately.
            before = snapshot(mem);
            game.platform.scriptKey(keys::f(1));
        } else if (waits == 3) {
            EXPECT_EQ(mem.visiblePage.load(), 5);
            game.platform.scriptKey(keys::f(1));
        } else if (waits == 4) {
            EXPECT_EQ(mem.visiblePage.load(), 6);
            game.platform.scriptKey(keys::f(1));
        } else if (waits == 5) {
            EXPECT_EQ(mem.visiblePage.load(), 0);
            EXPECT_EQ(mem.activePage, 0);
            EXPECT_TRUE(snapshot(mem) == before);
            EXPECT_EQ(game.cursorRow(), kBottom);
            EXPECT_EQ(game.cursorCol(), 25);
            EXPECT_TRUE(game.cursorShown());
            type("2");  // typing goes on behind the 4
        } else if (waits == 6) {
            expectCells(kBottom, 24, "42 ", 2, 0);
        }
    };
    EXPECT_EQ(game.play(), 0);
    EXPECT_EQ(waits, 6);
}

TEST_F(PlayTest, SlateLeftWithEnterCountsNoAttempt) {
    game.platform.onKeyWait = [&] {
        ++waits;
        if (waits == 1) {
            game.platform.scriptKey(keys::f(5));
        } else if (waits == 2) {
            expectCells(17, 1, "F5 = HELP", 4, 0);
            game.platform.scriptKey(keys::kEnter);
        } else if (waits == 3) {
            EXPECT_EQ(game.text(17, 1, 9), "         ");
            EXPECT_EQ(game.cursorRow(), kBottom);
            EXPECT_EQ(game.cursorCol(), 24);
            // A wrong answer on purpose. Had the Enter that left the slate been judged, this would
            // be the second miss and the correct answer would show in red.
            type("5\r");
        } else if (waits == 4) {
            // Still the first answer: shown in yellow, the problem open.
            expectCells(kBottom, 24, "  5", 14, 0);
            EXPECT_EQ(game.problem().row, kBottom);
        }
    };
    EXPECT_EQ(game.play(), 0);
    EXPECT_EQ(waits, 4);
}

TEST_F(PlayTest, FunctionKeyTwoShowsPleaseWaitAndStartsTheMenu) {
    type("4");
    game.platform.scriptKey(keys::f(2));
    // The menu's start leaves play() as an exception, so the screen is examined as it stood at the
    // switch.
    EXPECT_THROW(game.play(), ProgramSwitched);
    ASSERT_EQ(game.platform.programsStarted().size(), 1u);
    EXPECT_EQ(game.platform.programsStarted()[0], "zelpick");
    EXPECT_FALSE(game.cursorShown());
    for (int r = 1; r <= kRows; ++r) {
        // Row 10 is checked in three parts, 13 + 12 + 15 cells, because just the message blinks in
        // yellow.
        if (r == 10) {
            expectCells(10, 1, std::string(13, ' '), 2, 0);
            expectCells(10, 14, "Please Wait!", 14, 0, true);
            expectCells(10, 26, std::string(15, ' '), 2, 0);
        } else {
            expectCells(r, 1, std::string(kCols, ' '), 2, 0);
        }
    }
}

class EscapeTest : public PlayTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EscapeTest, LeavesAClearedWhiteOnBlackScreen) {
    type(GetParam());
    game.platform.scriptKey(keys::kEsc);
    type("5");  // never read: the game has ended
    EXPECT_EQ(game.play(), 0);
    // The 5 is still in the script, which shows that the game stopped reading at Esc.
    EXPECT_FALSE(game.platform.scriptDone());
    for (int r = 1; r <= kRows; ++r) expectCells(r, 1, std::string(kCols, ' '), 7, 0);
    EXPECT_TRUE(game.platform.programsStarted().empty());
}

// An empty, a partly filled and a full box.
INSTANTIATE_TEST_SUITE_P(Game, EscapeTest, ::testing::Values("", "4", "123"));

// One refused key: typedBefore is what the box holds when the key arrives, and name becomes part
// of the test's name, so it must be unique and made of letters and digits.
struct RefusedCase {
    const char* name;
    const char* typedBefore;
    KeyPress key;
};

class RefusedKeys : public PlayTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedKeys, BeepAndThrowAwayTheKeysTypedAhead) {
    const RefusedCase& rc = GetParam();
    PageSnapshot before;
    int cursorCol = 0;
    game.platform.onKeyWait = [&] {
        ++waits;
        if (waits == 1 && *rc.typedBefore != '\0') {
            type(rc.typedBefore);
            return;
        }
        // An empty snapshot means the key has not been tried yet. That happens at the first wait,
        // or at the second when typedBefore had to be typed first.
        if (before.cells.empty()) {
            before = snapshot(game.platform.memory());
            cursorCol = game.cursorCol();
            EXPECT_EQ(game.platform.bellCount(), 0);
            // All three keys go into the keyboard queue at once, so 1 and Enter are already
            // waiting when the refused key is read. If they survived it, a digit or a judged
            // answer would change the screen.
            game.platform.typeAhead(rc.key);
            game.platform.typeAhead(HeadlessPlatform::key('1'));
            game.platform.typeAhead(keys::kEnter);
            return;
        }
        if (waits > 3) return;
        EXPECT_EQ(game.platform.bellCount(), 1);
        EXPECT_TRUE(snapshot(game.platform.memory()) == before) << "the screen changed";
        EXPECT_EQ(game.cursorCol(), cursorCol);
        EXPECT_EQ(game.cursorRow(), kBottom);
        // Marks that the checks were reached; plain counting would stand at 2 or 3 here.
        waits = 10;
    };
    EXPECT_EQ(game.play(), 0);
    EXPECT_EQ(waits, 10);
}

// Slash and colon are the characters just before 0 and just after 9, the edges of the digit range.
// Only the last two cases need digits in the box first.
INSTANTIATE_TEST_SUITE_P(Game, RefusedKeys,
                         ::testing::Values(RefusedCase{"Space", "", keys::kSpace},
                                           RefusedCase{"Letter", "", HeadlessPlatform::key('a')},
                                           RefusedCase{"Slash", "", HeadlessPlatform::key('/')},
                                           RefusedCase{"Colon", "", HeadlessPlatform::key(':')},
                                           RefusedCase{"Up", "", keys::kUp}, RefusedCase{"Down", "", keys::kDown},
                                           RefusedCase{"Left", "", keys::kLeft}, RefusedCase{"Right", "", keys::kRight},
                                           RefusedCase{"Home", "", keys::kHome}, RefusedCase{"End", "", keys::kEnd},
                                           RefusedCase{"PgUp", "", keys::kPgUp}, RefusedCase{"PgDn", "", keys::kPgDn},
                                           RefusedCase{"Ins", "", keys::kIns}, RefusedCase{"Del", "", keys::kDel},
                                           RefusedCase{"F3", "", keys::f(3)}, RefusedCase{"F4", "", keys::f(4)},
                                           RefusedCase{"F6", "", keys::f(6)}, RefusedCase{"F10", "", keys::f(10)},
                                           RefusedCase{"F12", "", keys::f(12)},
                                           RefusedCase{"ShiftF1", "", HeadlessPlatform::extended(84)},
                                           RefusedCase{"BackspaceOnEmptyBox", "", keys::kBackspace},
                                           RefusedCase{"FourthDigit", "123", HeadlessPlatform::key('4')},
                                           RefusedCase{"LetterAfterDigits", "12", HeadlessPlatform::key('x')}),
                         [](const ::testing::TestParamInfo<RefusedCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace zel::game_test
