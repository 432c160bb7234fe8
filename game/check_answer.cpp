/*
 * Judges the entered number against the correct answer and picks the next game step. A first miss
 * empties the entry and returns to the key loop; a second shows the answer and clears the ladder.
 * A right answer climbs one rung or, at the top, plays the siren and clears the ladder.
 */
#include "game/check_answer.h"

#include "console/console.h"
#include "console/text_colours.h"
#include "game/answer_box.h"
#include "game/clear_ladder.h"
#include "game/score.h"
#include "game/siren.h"

namespace zel {

namespace {

// Columns 24 to 26 of the answer box hold the answer, right-aligned.
constexpr int kAnswerCol = 24;

GameStep firstWrongAnswer(Console& console, GameState& state, int given) {
    console.beep();
    const int row = console.cursorRow();
    console.setCursor(row, kAnswerCol);
    console.printText("   ", false);
    console.setCursor(row, kAnswerCol);
    console.setColor(kYellow, kBlack);
    console.printNumber("###", static_cast<float>(given), false);
    // The miss stays visible in yellow while the entry is emptied, so new digits overwrite it from
    // column 24.
    state.answerText.clear();
    state.answerValue = 0;
    console.setCursor(row, kAnswerCol);
    console.setCursorVisible(true);
    console.setColor(kGreen, kBlack);
    return GameStep::AnswerKeyLoop;
}

GameStep correctAnswer(Console& console, GameState& state) {
    console.playTune(state.correctTune);
    console.setCursor(console.cursorRow(), kAnswerCol);
    console.printNumber("###", static_cast<float>(state.correctAnswer), true);
    // Moves up before the box is drawn, as drawAnswerBox places it by ladderRow: from 21 to 19,
    // its rows are 18 to 20.
    state.ladderRow -= 2;
    updateScore(console, state, true);
    drawAnswerBox(console, state);
    return GameStep::NextProblem;
}

GameStep secondWrongAnswer(Console& console, GameState& state) {
    console.setColor(kWhite, kBlack);
    console.playTone(90, 20);
    console.setColor(kRed + kBlink);  // on the black kept
    console.setCursor(state.ladderRow, state.ladderCol + 11);
    console.printNumber("###", static_cast<float>(state.correctAnswer), true);
    console.waitSeconds(2);
    return clearLadder(console, state, false);
}

GameStep topReached(Console& console, GameState& state) {
    console.setCursor(state.ladderRow, kAnswerCol);
    console.printNumber("###", static_cast<float>(state.correctAnswer), true);
    showTopPreview(console, state);
    playSiren(console);
    return clearLadder(console, state, true);
}

}  // namespace

GameStep checkAnswer(Console& console, GameState& state) {
    console.setCursorVisible(false);
    const int given = state.answerValue;
    state.attemptCount += 1;

    // The count already includes this try: 1 allows another, 2 does not.
    if (state.attemptCount < 2 && given != state.correctAnswer) return firstWrongAnswer(console, state, given);

    state.answerText.clear();
    state.answerValue = 0;
    // Tested before the ordinary right answer, which would move ladderRow from 3 to 1 and put the
    // box's top edge on row 0.
    if (state.ladderRow == 3 && given == state.correctAnswer) return topReached(console, state);
    if (given == state.correctAnswer) return correctAnswer(console, state);
    return secondWrongAnswer(console, state);
}

}  // namespace zel
