/*
 * Folds the clock's two fields into one count: 2 s and 5 ns give 2'000'000'005.
 */
#include "link/monotonic_clock.h"

#include <ctime>

namespace zel {

std::int64_t monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace zel
