// The console host: the process that owns the terminal (or the window) for
// the whole session. It creates the shared console memory, starts the
// program's executable in a child process (which later replaces itself by
// the partner program, the console staying the same), shows the screen
// memory and feeds it the keys until the last program has ended, then
// restores the terminal (or closes the window).
#pragma once

#include <string>

namespace zel {

// Becomes the console host on this terminal, or in a window when standard
// input and output are not a terminal but a display server is there, and
// runs programFile, under the name programName (the name its messages
// give), in a child process. Returns the exit status: the last program's,
// 128 + the signal when it was stopped by one, 130 after Ctrl+C, 1 when
// there is neither a terminal nor a display to run on. A window opens full
// screen when fullScreen is set.
int runConsoleHost(const std::string& programName, const std::string& programFile, bool fullScreen);

}  // namespace zel
