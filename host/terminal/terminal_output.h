// The terminal's output, written without ever blocking. A terminal that
// stops reading (a client stopped or frozen, a connection that hangs) would
// hold a blocking write for as long as it likes, and the host would hear
// no signal and read no key meanwhile: here what the terminal does not
// take at once waits in the output until the terminal is writable again,
// and the host's loop goes on.
//
// The writes go to a description of the terminal of the output's own,
// opened non-blocking, so that the description the shell shares stays as
// it was; where the terminal cannot be opened again (its device is not
// the user's), standard output itself is non-blocking while the host has
// the terminal (take) and blocking again when it gives it back (release).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/unique_fd.h"

namespace zel {

class TerminalOutput {
public:
    // The terminal on standard output.
    TerminalOutput();
    TerminalOutput(const TerminalOutput&) = delete;
    TerminalOutput& operator=(const TerminalOutput&) = delete;
    ~TerminalOutput() { release(); }

    // The descriptor written to (non-blocking while taken).
    int fd() const { return fd_; }
    // Standard output made non-blocking, where the output has no
    // description of its own; its flags are put back by release.
    void take();
    void release();
    // Where standard output was made non-blocking, its flags as they were
    // (to be put back on standardOutputFd); -1 where it stays untouched.
    int flagsToPutBack() const { return flagsBefore_; }

    // Appends bytes to what is to be written and writes what the terminal
    // takes now.
    void write(std::string_view bytes);
    // Bytes wait for the terminal to be writable (poll fd for POLLOUT).
    bool waiting() const { return written_ < waiting_.size(); }
    // Writes more of what waits (the terminal is writable again); a
    // terminal that has gone takes nothing more.
    void writeMore();
    // Writes what waits, waiting for the terminal until deadlineNs (on the
    // monotonic clock); what it has not taken by then is dropped. True
    // when all of it was written.
    bool finish(std::int64_t deadlineNs);

private:
    UniqueFd own_;  // the output's own description, where it has one
    int fd_;
    bool taken_ = false;
    int flagsBefore_ = -1;
    std::string waiting_;
    std::size_t written_ = 0;  // of waiting_
};

// Writes length bytes to the non-blocking descriptor fd, waiting for it to
// be writable until deadlineNs (on the monotonic clock; at least one write
// is tried). Returns how many were written: fewer when the time ran out or
// the descriptor failed. Only async-signal-safe calls: the crash handler
// uses it.
std::size_t writeWithin(int fd, const char* bytes, std::size_t length, std::int64_t deadlineNs) noexcept;

// Writes text to fd as a whole: within deadlineNs where fd is a terminal
// (which may have stopped reading: through a non-blocking description of
// its own where it can have one, else not at all once it would block),
// as it comes elsewhere (a file, a pipe).
void writeToTerminalWithin(int fd, std::string_view text, std::int64_t deadlineNs);

}  // namespace zel
