// The game's state: one plain struct that every step of the game shares.
#pragma once

#include <string>

namespace zel {

struct GameState {
    float problemType = 0;   // 2 addition, 1 subtraction, 0 mixed (until the first problem)
    float mixedMode = 0;     // 1 when the game started in mixed mode
    std::string modeLabel;   // "  ADD", "  SUB" or "ADD/SUB", row 13, column 30
    std::string operatorSign;  // "+" or "-" of the problem on screen
    float topNumber = 0;
    float bottomNumber = 0;
    float correctAnswer = 0;
    float attemptCount = 0;  // answers judged so far for this problem
    std::string answerText;  // digits in the answer box, at most 3
    float answerValue = 0;   // value of answerText, 0 when empty
    std::string keyText;     // the key last read by a key wait
    float ladderRow = 21;    // screen row of the current rung: 21, 19, ... 3
    float ladderCol = 13;    // leftmost column of the ladder grid
    float problemsAnswered = 0;
    float correctCount = 0;
    float scorePercent = 0;
    float slateDigitCount = 0;  // answer digits standing on a work slate's answer row
    float savedCursorRow = 0;   // answer-box cursor when a slate opened
    float savedCursorCol = 0;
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
