// The program's child process: the program's executable started by the
// host with the console inherited and nothing else of the host's, its
// standard input and output /dev/null (a program never reads or writes the
// terminal itself), its standard error the host's message pipe.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include "base/expected.h"
#include "link/shared_console.h"

namespace zel {

// Starts programFile under the name name (its argv[0]) in a child of this
// process, which ends with the host however the host ends. programMask is
// the signal mask the program starts with (the host's own before it held
// back its signals). The child's process id, or why there is none.
Expected<pid_t> startProgram(const SharedConsole& shared, const sigset_t& programMask, char* name,
                             const char* programFile);

}  // namespace zel
