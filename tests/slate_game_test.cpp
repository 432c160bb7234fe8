// Work slates in whole games: a slate answer judged like a typed one (first
// wrong, then right after reopening the slate; or the second wrong answer),
// and answer entry going on behind digits typed before the slate was left.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "game/game.h"
#include "tests/slate_world.h"

namespace zel::slate_test {
namespace {

// A game from its start-up, with a hand-off file of its own in a
// temporary folder. The keys are typed once the title has gone; the game is
// stopped where they run out, with the screen as it stands there.
class GameRun {
public:
    explicit GameRun(int problemType) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelslate-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        dir_ = pattern;
        std::ofstream(dir_ / "Zelplay.DAT", std::ios::binary) << problemType << "\r\n";
        platform.setWorkDir(dir_.string());
    }
    ~GameRun() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    void play(const Keys& keys) {
        platform.scriptPause(5000);  // longer than the title's wait, which thus runs out by itself
        for (const KeyPress& k : keys) platform.scriptKey(k);
        try {
            runGame(con);
        } catch (const InputEnded&) {
        }
    }

    std::string text(int row, int col, int n) { return cellText(platform.memory(), row, col, n); }
    std::string colours(int row, int col, int n) { return colourRuns(platform.memory(), 0, row, col, n); }
    std::pair<int, int> cursor() const { return {con.cursorRow(), con.cursorCol()}; }

    HeadlessPlatform platform;
    Console con{platform};

private:
    std::filesystem::path dir_;
};

struct FirstProblem {
    int top, bottom;
    char sign;
    int answer() const { return sign == '+' ? top + bottom : top - bottom; }
};

// The game is the same from one run to the next: the first problem as a run
// without keys puts it on the bottom rung.
FirstProblem firstProblem(int problemType) {
    GameRun run(problemType);
    run.play({});
    return FirstProblem{std::stoi(run.text(21, 14, 2)), std::stoi(run.text(21, 19, 2)), run.text(21, 17, 1)[0]};
}

std::string field3(int value) {
    std::string digits = std::to_string(value);
    return std::string(3 - digits.size(), ' ') + digits;
}

KeyPress digitKey(int d) { return key(static_cast<char>('0' + d)); }

// The keys that work `value` on the slate of this problem, from F5 on: no
// carries and no borrow, only the answer digits as many as the slate takes.
Keys slateKeys(const FirstProblem& p, int value) {
    Keys keys{kF5};
    if (p.sign == '+') {
        const int digits = static_cast<int>(std::to_string(p.answer()).size());
        for (int i = 0; i < digits; ++i) {
            if (i > 0) keys.push_back(kSpace);  // the carry cell left blank
            keys.push_back(digitKey(value % 10));
            value /= 10;
        }
    } else {
        keys.insert(keys.end(), {kDown, digitKey(value % 10), digitKey(value / 10 % 10)});
    }
    return keys;
}

// The answer with its ones digit changed: wrong, with as many digits.
int wrongAnswer(int answer) { return answer - answer % 10 + (answer % 10 + 1) % 10; }

Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void slateAnswerWrongThenRight(int problemType) {
    const FirstProblem p = firstProblem(problemType);
    SCOPED_TRACE(testing::Message() << p.top << ' ' << p.sign << ' ' << p.bottom);
    const int wrong = wrongAnswer(p.answer());
    const Keys firstTry = slateKeys(p, wrong);
    {
        GameRun run(problemType);
        run.play(firstTry);
        EXPECT_EQ(run.text(21, 24, 3), field3(wrong));  // a first wrong answer: yellow, with a beep
        EXPECT_EQ(run.colours(21, 26, 1), "e0");
        EXPECT_EQ(run.platform.bellCount(), 1);
        EXPECT_EQ(run.text(17, 1, 9), "         ");
        EXPECT_EQ(run.cursor(), std::make_pair(21, 24));
        EXPECT_EQ(run.text(13, 5, 2), field3(wrong).substr(1));  // the worked slate stays
    }
    {
        GameRun run(problemType);
        run.play(firstTry + Keys{kF5});
        EXPECT_EQ(run.text(17, 1, 9), "F5 = HELP");
        EXPECT_EQ(run.text(13, 5, 2), field3(wrong).substr(1));
        EXPECT_EQ(run.cursor(), p.sign == '+' ? std::make_pair(13, 6) : std::make_pair(9, 6));
    }
    GameRun run(problemType);
    run.play(firstTry + slateKeys(p, p.answer()));
    EXPECT_EQ(run.text(21, 24, 3), field3(p.answer()));
    EXPECT_EQ(run.colours(21, 24, 3), "20x3");
    EXPECT_EQ(run.text(5, 31, 5), "100.0");  // wrong once, then right: a correct problem
    EXPECT_EQ(run.text(9, 32, 3), "  1");
    EXPECT_EQ(run.cursor(), std::make_pair(19, 24));  // one rung up, the next problem waiting
    for (int row = 9; row <= 14; ++row) EXPECT_EQ(run.text(row, 2, 7), "       ");
    EXPECT_EQ(run.platform.bellCount(), 1);
}

TEST(SlateInTheGame, AnAdditionSlateAnswerIsJudgedWrongThenRight) { slateAnswerWrongThenRight(2); }
TEST(SlateInTheGame, ASubtractionSlateAnswerIsJudgedWrongThenRight) { slateAnswerWrongThenRight(1); }

TEST(SlateInTheGame, ASecondWrongAnswerFromTheSlateMissesTheProblem) {
    const FirstProblem p = firstProblem(2);
    const int wrong = wrongAnswer(p.answer());
    Keys typed;
    for (char c : std::to_string(wrong)) typed.push_back(key(c));
    typed.push_back(kEnter);
    GameRun run(2);
    run.play(typed + slateKeys(p, wrong));
    EXPECT_EQ(run.text(5, 31, 5), "  0.0");
    EXPECT_EQ(run.text(9, 32, 3), "  1");
    EXPECT_EQ(run.cursor(), std::make_pair(21, 24));  // still on the bottom rung
}

TEST(SlateInTheGame, DigitsTypedBeforeTheSlateWasLeftAreWhatTheBoxShowsAndWhatIsJudged) {
    const FirstProblem p = firstProblem(2);
    const std::string answer = std::to_string(p.answer());
    Keys keys{key(answer[0]), kF5, kEnter};
    for (char c : answer.substr(1)) keys.push_back(key(c));
    {
        GameRun run(2);
        run.play(keys);
        EXPECT_EQ(run.text(21, 24, static_cast<int>(answer.size())), answer);
        EXPECT_EQ(run.cursor(), std::make_pair(21, 24 + static_cast<int>(answer.size())));
    }
    GameRun run(2);
    run.play(keys + Keys{kEnter});
    EXPECT_EQ(run.text(5, 31, 5), "100.0");
    EXPECT_EQ(run.platform.bellCount(), 0);
}

}  // namespace
}  // namespace zel::slate_test
