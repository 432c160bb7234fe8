// The machine's monotonic clock, the one time base of the real console:
// the programs' waits, the console host's deadlines and the silent sound
// clock all read it, in processes of their own, and agree.
#pragma once

#include <cstdint>

namespace zel {

// Nanoseconds of CLOCK_MONOTONIC.
std::int64_t monotonicNs();

}  // namespace zel
