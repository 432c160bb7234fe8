/*
 * Replaces the held descriptor, closing the old unless both are equal.
 */
#include "base/unique_fd.h"

#include <unistd.h>

namespace zel {

void UniqueFd::reset(int fd) noexcept {
    if (fd_ >= 0 && fd_ != fd) close(fd_);
    fd_ = fd;
}

}  // namespace zel
