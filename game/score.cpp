#include "score.h"

#include "console.h"
#include "game_state.h"

namespace zel {

void updateScore(Console& console, GameState& state, bool countedCorrect) {
    state.problemsAnswered = state.problemsAnswered + 1;
    if (countedCorrect) state.correctCount = state.correctCount + 1;

    // Each step is rounded to single precision and stored before the next:
    // 21 of 80 gives 0.26249999 and then 26.249998, shown as 26.2. The
    // volatile stores keep the compiler from fusing or widening the steps.
    volatile float quotient = state.correctCount / state.problemsAnswered;
    state.scorePercent = quotient;
    volatile float percent = state.scorePercent * 100.0f;
    state.scorePercent = percent;

    console.setColor(1, 2);
    console.setCursor(5, 31);
    console.printNumber("###.#", state.scorePercent, true);
    console.setColor(2, 4);
    console.setCursor(9, 32);
    console.printNumber("###", state.problemsAnswered, true);
}

void showTopPreview(Console& console, const GameState& state) {
    const float count = state.problemsAnswered + 1;
    // One division of two whole numbers, rounded once.
    volatile float percent = (state.correctCount * 100 + 100) / count;
    console.setColor(2, 4);
    console.setCursor(9, 32);
    console.printNumber("###", count, true);
    console.setColor(1, 2);
    console.setCursor(5, 31);
    console.printNumber("###.#", percent, true);
}

}  // namespace zel
