/*
 * Swaps a descriptor's file with dup2 and takes a valid saved duplicate as the sign that there is
 * something to undo.
 */
#include "base/redirected_fd.h"

#include <fcntl.h>
#include <unistd.h>

namespace zel {

RedirectedFd RedirectedFd::toNull(int standardFd) noexcept {
    // Closed on return; standardFd keeps /dev/null open through its own duplicate.
    const UniqueFd null(open("/dev/null", O_WRONLY | O_CLOEXEC));
    return RedirectedFd(standardFd, null.get());
}

RedirectedFd::RedirectedFd(int standardFd, int to) noexcept : standardFd_(standardFd) {
    if (to < 0) return;
    // Kept above the standard three, closed in any program started meanwhile.
    saved_.reset(fcntl(standardFd, F_DUPFD_CLOEXEC, 3));
    if (saved_.valid() && dup2(to, standardFd) < 0) saved_.reset();
}

void RedirectedFd::restore() noexcept {
    if (!saved_.valid()) return;
    dup2(saved_.get(), standardFd_);
    saved_.reset();
}

}  // namespace zel
