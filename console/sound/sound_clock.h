// The player's clock: the sound tick, 2048 periods of the 1193182 Hz timer
// clock (about 1.716 ms, 582.6 per second). Sound tick k begins at
// soundTickStartNs(k) of a monotonic clock; a player advanced on that clock
// passes boundary k when the clock reaches that time.
#pragma once

#include <cstdint>

#include "console/timer_clock.h"

namespace zel {
inline constexpr std::int64_t kTimerPeriodsPerSoundTick = 2048;
inline constexpr double kSoundTicksPerSecond =
    static_cast<double>(kTimerClockHz) / static_cast<double>(kTimerPeriodsPerSoundTick);
inline constexpr double kSoundTickSeconds = 1.0 / kSoundTicksPerSecond;

// Whole sound ticks that have begun by monotonic time ns (ns >= 0).
std::int64_t soundTicksAt(std::int64_t ns);
// The first nanosecond of sound tick k (k >= 0).
std::int64_t soundTickStartNs(std::int64_t tick);

}  // namespace zel
