#include "host/terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/write_all.h"
#include "link/monotonic_clock.h"

namespace zel {
namespace {

// The terminal on the descriptor `of` opened again, non-blocking, as a
// description of the host's own; -1 where it cannot be (the device is not
// the user's, no /proc) or is not the same terminal.
int openOwnDescription(int of) {
    const std::string path = "/proc/self/fd/" + std::to_string(of);
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat mine {};
    struct stat shared {};
    if (fstat(fd, &mine) == 0 && fstat(of, &shared) == 0 && S_ISCHR(mine.st_mode) && mine.st_rdev == shared.st_rdev)
        return fd;
    close(fd);
    return -1;
}

}  // namespace

std::size_t writeWithin(int fd, const char* bytes, std::size_t length, std::int64_t deadlineNs) noexcept {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd, bytes + done, length - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return done;
        const std::int64_t left = deadlineNs - monotonicNs();
        if (left <= 0) return done;
        pollfd out{fd, POLLOUT, 0};
        const int ready = poll(&out, 1, static_cast<int>(left / 1'000'000 + 1));
        if (ready < 0 && errno != EINTR) return done;
        if (ready > 0 && (out.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return done;
    }
    return done;
}

TerminalOutput::TerminalOutput()
    : own_(openOwnDescription(STDOUT_FILENO)), fd_(own_.valid() ? own_.get() : STDOUT_FILENO) {}

void TerminalOutput::take() {
    if (taken_) return;
    taken_ = true;
    if (own_.valid()) return;
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0 || (flags & O_NONBLOCK) != 0) return;
    flagsBefore_ = flags;
    fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
}

void TerminalOutput::release() {
    if (!taken_) return;
    taken_ = false;
    if (flagsBefore_ >= 0) fcntl(STDOUT_FILENO, F_SETFL, flagsBefore_);
    flagsBefore_ = -1;
}

void TerminalOutput::write(std::string_view bytes) {
    if (waiting()) {
        waiting_.append(bytes);  // after what waits, in order
        return;
    }
    // Straight from the bytes: only what the terminal does not take now is kept.
    const std::size_t n = writeWithin(fd_, bytes.data(), bytes.size(), 0);
    if (n < bytes.size() && (errno == EAGAIN || errno == EWOULDBLOCK)) waiting_.assign(bytes.substr(n));
    written_ = 0;
}

void TerminalOutput::writeMore() {
    // Nothing waited for: a write that would block leaves the rest.
    const std::size_t n = writeWithin(fd_, waiting_.data() + written_, waiting_.size() - written_, 0);
    written_ += n;
    const bool blocked = errno == EAGAIN || errno == EWOULDBLOCK;
    if (waiting() && !blocked) written_ = waiting_.size();  // the terminal has gone
    if (!waiting()) {
        waiting_.clear();
        written_ = 0;
    }
}

bool TerminalOutput::finish(std::int64_t deadlineNs) {
    written_ += writeWithin(fd_, waiting_.data() + written_, waiting_.size() - written_, deadlineNs);
    const bool all = !waiting();
    waiting_.clear();
    written_ = 0;
    return all;
}

void writeToTerminalWithin(int fd, std::string_view text, std::int64_t deadlineNs) {
    if (text.empty()) return;
    if (!isatty(fd)) {
        writeAll(fd, text);
        return;
    }
    const UniqueFd own(openOwnDescription(fd));
    if (own.valid()) {
        writeWithin(own.get(), text.data(), text.size(), deadlineNs);
        return;
    }
    // The shared description, made non-blocking for these writes only.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return;
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    writeWithin(fd, text.data(), text.size(), deadlineNs);
    fcntl(fd, F_SETFL, flags);
}

}  // namespace zel
