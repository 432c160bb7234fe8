// The PC's timer clock, 1193182 Hz, and ticks of a whole number of its
// periods on a monotonic clock in nanoseconds: the system clock's tick
// (65536 periods, 18.2 a second) and the sound tick (2048 periods).
#pragma once

#include <cstdint>

namespace zel {

inline constexpr std::int64_t kTimerClockHz = 1193182;

// Whole ticks of periodsPerTick timer periods begun by ns (ns >= 0):
// floor(ns * 1193182 / (periodsPerTick * 10^9)), without overflow.
std::int64_t timerTicksAt(std::int64_t ns, std::int64_t periodsPerTick);
// The first nanosecond of tick `tick` (tick >= 0):
// ceil(tick * periodsPerTick * 10^9 / 1193182), without overflow.
std::int64_t timerTickStartNs(std::int64_t tick, std::int64_t periodsPerTick);

}  // namespace zel
