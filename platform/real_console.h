// The console on the real machine, as a program starts on it: it joins the
// console its partner left running, or, started on its own, hands its
// process to the console host (zelconsole), which sets up the terminal or
// the window and starts the program again as its child.
#pragma once

#include <functional>
#include <string>

namespace zel {

class Console;

// Joins the console inherited from the program that ran before and runs
// the program on it, returning the exit status for main(). With no console
// to join it replaces this process by the console host and does not return
// unless the host cannot be started (status 1, with a message). A window
// (where the host opens one) opens full screen when fullScreen is set.
int runOnRealConsole(const std::string& programName, const std::function<void(Console&)>& program,
                     bool fullScreen = false);

// The console host's file: the folder of the running program's own
// executable, then the host's place relative to it where both are
// installed. Never the current directory, never PATH. Empty when the
// executable's folder cannot be found.
std::string consoleHostPath();

}  // namespace zel
