// The game's state: one plain struct that every step of the game shares.
#pragma once

#include <string>

namespace zel {

// The kind of the problem on screen.
enum class ProblemKind { Addition, Subtraction };

// "+" or "-": the sign drawn between the operands.
inline char operatorSign(ProblemKind kind) { return kind == ProblemKind::Addition ? '+' : '-'; }

struct GameState {
    // The kind of the problem on screen; in a mixed game each problem draws
    // its own kind.
    ProblemKind problemType = ProblemKind::Addition;
    bool mixedMode = false;  // the game started in mixed mode
    std::string modeLabel;   // "  ADD", "  SUB" or "ADD/SUB", row 13, column 30
    int topNumber = 0;
    int bottomNumber = 0;
    int correctAnswer = 0;
    int attemptCount = 0;    // answers judged so far for this problem
    std::string answerText;  // digits in the answer box, at most 3
    int answerValue = 0;     // value of answerText, 0 when empty
    int ladderRow = 21;      // screen row of the current rung: 21, 19, ... 3
    int ladderCol = 13;      // leftmost column of the ladder grid
    int problemsAnswered = 0;
    int correctCount = 0;
    // The percentage in single precision, worked one rounded step at a time.
    float scorePercent = 0;
    int slateDigitCount = 0;  // answer digits standing on a work slate's answer row
    int savedCursorRow = 0;   // answer-box cursor when a slate opened
    int savedCursorCol = 0;
    std::string correctTune;  // played after a correct answer below the top rung
    std::string resetTune;    // played whenever the ladder is cleared
};

// The steps of the game. Each step function does its work and names the
// step that follows; the game loop runs them one after another, so steps
// never call each other and a long sitting uses no more stack than one
// problem.
enum class GameStep {
    NextProblem,
    AnswerKeyLoop,
    CheckAnswer,
    End,
};

}  // namespace zel
