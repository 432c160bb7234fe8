// The console host: the process that owns the terminal for the whole
// session. It creates the shared console memory, starts the program in a
// child process (which later replaces itself by the partner program, the
// console staying the same), shows the screen memory and feeds it the keys
// until the last program has ended, then restores the terminal.
#pragma once

#include <functional>
#include <string>

namespace zel {

class Console;

// Becomes the console host on this terminal and runs the program in a
// child process. Returns the exit status: the last program's, 128 + the
// signal when it was stopped by one, 130 after Ctrl+C, 1 when there is no
// terminal to run on.
int runConsoleHost(const std::string& programName, const std::function<void(Console&)>& program);

}  // namespace zel
