// Blocking on a word of the shared console memory. The word lives in a
// mapping shared between processes, so these are the shared (not the
// process-private) futex operations.
#pragma once

#include <atomic>
#include <cstdint>

namespace zel {

// Blocks while word still holds expected, until woken or until the
// monotonic clock reaches deadlineNs (negative: no deadline). May return
// early (a signal, a spurious wake-up): callers check their condition again.
void futexWaitUntil(std::atomic<std::uint32_t>& word, std::uint32_t expected, std::int64_t deadlineNs);

// Wakes every process blocked on word.
void futexWakeAll(std::atomic<std::uint32_t>& word);

}  // namespace zel
