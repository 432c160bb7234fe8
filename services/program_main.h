// Running a program on a console: a program error that no recovery takes
// ends it with the fatal-error stop, and input that ends for good ends it as
// Esc does.
#pragma once

#include <functional>

#include "console/console.h"

namespace zel {

// Runs the program and returns its exit status: 0 when it ended by itself
// or because input ended, 1 after a fatal-error stop, when it ended on a
// fault it had shown itself (EndedOnFault) or on a damaged console memory
// (ConsoleDamaged: reported, nothing drawn). ProgramSwitched (the headless
// stand-in for replacing the program) passes through.
int runProgramBody(Console& console, const std::function<void(Console&)>& program);

// The fatal-error stop: the message, then "Hit any key to return to
// system", one key, and the end of the program. The report on standard
// error adds the advice, when there is one, in brackets.
void fatalErrorStop(Console& console, const std::string& message, const std::string& advice = {});

}  // namespace zel
