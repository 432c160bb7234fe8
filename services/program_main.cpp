/*
 * Turns the exceptions that end a program into an exit status and a last report. The handlers are
 * nested: runProgramBody calls runAndAnswerFaults, which calls the program. A ConsoleDamaged
 * thrown while an inner handler is itself drawing therefore still reaches the outer one.
 */
#include "services/program_main.h"

#include "console/program_error.h"
#include "console/text_colours.h"

namespace zel {

void fatalErrorStop(Console& console, const std::string& message, const std::string& advice) {
    console.speaker().stopAll();
    console.setColor(kWhite, kBlack);
    // Ends a line left unfinished, so that the message starts in column 1.
    if (console.cursorCol() != 1) console.printText("", true);
    console.printText(message, true);
    console.printText("Hit any key to return to system", false);
    console.setCursorVisible(true);
    // Ended input counts as the key, so the report below is still made.
    try {
        console.waitForKey();
    } catch (const InputEnded&) {
    }
    console.setCursorVisible(false);
    console.platform().reportFatal(advice.empty() ? message : message + " (" + advice + ")");
}

namespace {

int runAndAnswerFaults(Console& console, const std::function<void(Console&)>& program) {
    try {
        program(console);
        return 0;
    } catch (const ProgramError& e) {
        fatalErrorStop(console, e.what(), e.advice());
        return 1;
    } catch (const EndedOnFault& e) {
        console.platform().reportFatal(e.what());
        return 1;
    } catch (const InputEnded&) {
        console.setColor(kWhite, kBlack);
        console.clearScreen();
        console.setCursorVisible(false);
        return 0;
    }
}

}  // namespace

int runProgramBody(Console& console, const std::function<void(Console&)>& program) {
    try {
        return runAndAnswerFaults(console, program);
    } catch (const ConsoleDamaged& e) {
        // Nothing more is drawn on a damaged memory, not even the stop.
        console.platform().reportFatal(e.what());
        return 1;
    }
}

}  // namespace zel
