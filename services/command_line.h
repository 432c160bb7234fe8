// The command line both programs take: nothing or "--window" (a session in
// a window opens it as a window), "--full-screen" (it opens full screen),
// "--help" (or "-h") or "--version". Either answer goes to standard output
// before any console is started.
#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

namespace zel {

struct CommandLine {
    // Set when the command line has been answered: 0 after "--help" or
    // "--version", 2 with the usage on `err` after anything else. Unset
    // when the program is to start.
    std::optional<int> exitStatus;
    // A session shown in a window opens it full screen ("--full-screen");
    // a terminal has no such choice.
    bool fullScreen = false;
};

CommandLine answerCommandLine(std::string_view program, int argc, const char* const argv[], std::FILE* out,
                              std::FILE* err);

// The same on the process's standard output and standard error.
CommandLine answerCommandLine(std::string_view program, int argc, char* argv[]);

}  // namespace zel
