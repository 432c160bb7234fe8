#include "game/score.h"

#include "console/console.h"
#include "console/text_colours.h"
#include "game/game_state.h"

namespace zel {

void updateScore(Console& console, GameState& state, bool countedCorrect) {
    state.problemsAnswered += 1;
    if (countedCorrect) state.correctCount += 1;

    // Each step is rounded to single precision and stored before the next:
    // 21 of 80 gives 0.26249999 and then 26.249998, shown as 26.2. The
    // volatile stores keep the compiler from fusing or widening the steps.
    volatile float quotient = static_cast<float>(state.correctCount) / static_cast<float>(state.problemsAnswered);
    state.scorePercent = quotient;
    volatile float percent = state.scorePercent * 100.0f;
    state.scorePercent = percent;

    console.setColor(kBlue, kGreen);
    console.setCursor(5, 31);
    console.printNumber("###.#", state.scorePercent, true);
    console.setColor(kGreen, kRed);
    console.setCursor(9, 32);
    console.printNumber("###", static_cast<float>(state.problemsAnswered), true);
}

void showTopPreview(Console& console, const GameState& state) {
    const float count = static_cast<float>(state.problemsAnswered + 1);
    // One division of two whole numbers, rounded once.
    volatile float percent = (static_cast<float>(state.correctCount) * 100 + 100) / count;
    console.setColor(kGreen, kRed);
    console.setCursor(9, 32);
    console.printNumber("###", count, true);
    console.setColor(kBlue, kGreen);
    console.setCursor(5, 31);
    console.printNumber("###.#", percent, true);
}

}  // namespace zel
