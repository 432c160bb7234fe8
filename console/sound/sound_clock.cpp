/*
 * Maps nanoseconds to sound ticks and back through the timer-clock conversions, 2048 periods per
 * tick.
 */
#include "console/sound/sound_clock.h"

namespace zel {

std::int64_t soundTicksAt(std::int64_t ns) { return timerTicksAt(ns, kTimerPeriodsPerSoundTick); }

std::int64_t soundTickStartNs(std::int64_t tick) { return timerTickStartNs(tick, kTimerPeriodsPerSoundTick); }

}  // namespace zel
