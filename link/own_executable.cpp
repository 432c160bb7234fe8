/*
 * Reads the link's target; readlink adds no terminating zero, so its count sets the string's
 * length.
 */
#include "link/own_executable.h"

#include <unistd.h>

#include <climits>

namespace zel {

std::string ownExecutablePath() {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return {};
    return std::string(exe, static_cast<std::size_t>(n));
}

}  // namespace zel
