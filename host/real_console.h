// The console on the real machine: a console host that owns the terminal
// for the whole session, and the program's side of it.
#pragma once

#include <functional>
#include <string>

namespace zel {

class Console;

// Joins the console inherited from the program that ran before, or starts
// the console host on this terminal, then runs the program on it. Returns
// the exit status for main().
int runOnRealConsole(const std::string& programName, const std::function<void(Console&)>& program);

}  // namespace zel
