// A standard descriptor sent elsewhere for a while: its own file is kept
// aside and put back when the owner goes. A library that writes its
// complaints to standard error is muted this way around a call.
#pragma once

#include "base/unique_fd.h"

namespace zel {

class RedirectedFd {
public:
    // Sends the descriptor standardFd to /dev/null.
    static RedirectedFd toNull(int standardFd) noexcept;
    // Sends the descriptor standardFd to the file of to (which the caller
    // keeps). When its own file cannot be kept aside, nothing is changed.
    RedirectedFd(int standardFd, int to) noexcept;
    ~RedirectedFd() { restore(); }
    RedirectedFd(RedirectedFd&& other) noexcept = default;
    RedirectedFd& operator=(RedirectedFd&&) = delete;
    RedirectedFd(const RedirectedFd&) = delete;
    RedirectedFd& operator=(const RedirectedFd&) = delete;

    // Puts the descriptor's own file back now (once).
    void restore() noexcept;

private:
    int standardFd_;
    UniqueFd saved_;
};

}  // namespace zel
