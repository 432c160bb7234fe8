#include "platform/real_console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/printable_text.h"
#include "link/host_arguments.h"
#include "link/own_executable.h"
#include "link/shared_console.h"
#include "platform/real_platform.h"

namespace zel {
namespace {

// Where the console host is installed, relative to the programs' folder
// (set by the build from the two install folders).
constexpr const char* kHostFromPrograms = ZEL_HOST_FROM_PROGRAMS;
constexpr const char* kHostName = "zelconsole";

}  // namespace

std::string consoleHostPath() {
    const std::string self = ownExecutablePath();
    const auto slash = self.rfind('/');
    if (slash == std::string::npos) return {};
    std::string path = self.substr(0, slash + 1);
    if (*kHostFromPrograms != '\0') path += std::string(kHostFromPrograms) + "/";
    return path + kHostName;
}

int runOnRealConsole(const std::string& programName, const std::function<void(Console&)>& program, bool fullScreen) {
    // A program started by its partner finds the console already up.
    if (const auto inherited = joinInheritedConsole()) return runProgramOnConsole(*inherited, programName, program);
    // Started on its own: the host takes over this process (so the shell
    // that started the program gets the session's exit status) and runs
    // this same executable as its child.
    const std::string host = consoleHostPath();
    const std::string self = ownExecutablePath();
    if (!host.empty() && !self.empty()) {
        const char* argv[] = {kHostName, programName.c_str(), self.c_str(),
                              fullScreen ? kHostFullScreenArgument : nullptr, nullptr};
        std::fflush(nullptr);
        execv(host.c_str(), const_cast<char* const*>(argv));
    }
    const int error = errno;
    // The host's path is where the programs were put: any folder's name.
    std::fprintf(stderr, "%s: cannot start the console host %s (%s)\n", programName.c_str(),
                 host.empty() ? kHostName : printable(host).c_str(), std::strerror(error));
    return 1;
}

}  // namespace zel
