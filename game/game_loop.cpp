/*
 * Maps each GameStep to the function that performs it and returns that function's choice of
 * successor, so control unwinds here between steps.
 */
#include "game/game_loop.h"

#include "game/answer_key_loop.h"
#include "game/check_answer.h"
#include "game/next_problem.h"

namespace zel {

GameStep runStep(Console& console, GameState& state, GameStep step) {
    switch (step) {
        case GameStep::NextProblem: return nextProblem(console, state);
        case GameStep::AnswerKeyLoop: return answerKeyLoop(console, state);
        case GameStep::CheckAnswer: return checkAnswer(console, state);
        case GameStep::End: break;
    }
    return GameStep::End;
}

}  // namespace zel
