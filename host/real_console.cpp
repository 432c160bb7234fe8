#include "real_console.h"

#include "console_host.h"
#include "real_platform.h"
#include "real_shared_console.h"

namespace zel {

int runOnRealConsole(const std::string& programName, const std::function<void(Console&)>& program) {
    // A program started by its partner finds the console already up.
    if (const auto inherited = joinInheritedConsole()) return runProgramOnConsole(*inherited, programName, program);
    return runConsoleHost(programName, program);
}

}  // namespace zel
