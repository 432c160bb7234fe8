// The command line both programs take: nothing, "--help" or "--version".
// Either answer goes to standard output before any console is started.
#pragma once

#include <optional>
#include <ostream>
#include <string_view>

namespace zel {

// The exit status when the command line has been answered (0 after
// "--help" or "--version", 2 with the usage on `err` after anything
// else); nothing when there are no arguments and the program is to start.
std::optional<int> answerCommandLine(std::string_view program, int argc, const char* const argv[], std::ostream& out,
                                     std::ostream& err);

// The same on the process's standard output and standard error.
std::optional<int> answerCommandLine(std::string_view program, int argc, char* argv[]);

}  // namespace zel
