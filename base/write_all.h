// All of a text to a descriptor or a stream, in as many writes as it takes.
#pragma once

#include <cstdio>
#include <string_view>

namespace zel {

// Writes every byte of bytes to fd, again after a signal interrupts a
// write; true when all of it was written. Gives up at the first write that
// fails or writes nothing (a closed pipe, a terminal gone, a full disk, a
// non-blocking descriptor that would block). Only async-signal-safe calls:
// a signal handler may use it.
bool writeAll(int fd, std::string_view bytes) noexcept;

// The same through a stream, flushed: true when all of it reached the
// stream's file (a full disk or a closed pipe is a failure).
bool writeAll(std::FILE* stream, std::string_view bytes) noexcept;

}  // namespace zel
