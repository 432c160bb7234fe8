/*
 * Wraps the raw futex system call, whose results are dropped because callers check their condition
 * again anyway.
 */
#include "link/futex.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>

namespace zel {
namespace {

// The kernel compares and sleeps on a plain 32-bit word, so the atomic must be exactly that, with
// no lock beside it.
static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

std::uint32_t* address(std::atomic<std::uint32_t>& word) { return reinterpret_cast<std::uint32_t*>(&word); }

}  // namespace

void futexWaitUntil(std::atomic<std::uint32_t>& word, std::uint32_t expected, std::int64_t deadlineNs) {
    if (deadlineNs < 0) {
        syscall(SYS_futex, address(word), FUTEX_WAIT, expected, nullptr, nullptr, 0);
        return;
    }
    // FUTEX_WAIT_BITSET takes an absolute time on the monotonic clock.
    timespec at{};
    // Split into whole seconds and the rest: 2'500'000'000 gives 2 s and 500'000'000 ns.
    at.tv_sec = static_cast<time_t>(deadlineNs / 1'000'000'000);
    at.tv_nsec = static_cast<long>(deadlineNs % 1'000'000'000);
    syscall(SYS_futex, address(word), FUTEX_WAIT_BITSET, expected, &at, nullptr, FUTEX_BITSET_MATCH_ANY);
}

void futexWakeAll(std::atomic<std::uint32_t>& word) {
    syscall(SYS_futex, address(word), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

}  // namespace zel
