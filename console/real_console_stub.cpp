/*
 * Prints a notice to standard error and returns 1 without calling the program.
 */
#include <cstdio>

#include "real_console.h"

namespace zel {

int runOnRealConsole(const std::string& programName, const std::function<void(Console&)>&) {
    std::fprintf(stderr, "%s: the terminal console is not built yet\n", programName.c_str());
    return 1;
}

}  // namespace zel
