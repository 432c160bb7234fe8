/*
 * Converts between nanoseconds and ticks, splitting off whole seconds first so that the products
 * stay small.
 */
#include "console/timer_clock.h"

namespace zel {
namespace {
constexpr std::int64_t kNsPerSecond = 1'000'000'000;
}

std::int64_t timerTicksAt(std::int64_t ns, std::int64_t periodsPerTick) {
    const std::int64_t whole = (ns / kNsPerSecond) * kTimerClockHz;
    const std::int64_t part = (ns % kNsPerSecond) * kTimerClockHz / kNsPerSecond;
    return (whole + part) / periodsPerTick;
}

std::int64_t timerTickStartNs(std::int64_t tick, std::int64_t periodsPerTick) {
    const std::int64_t q = tick * periodsPerTick;
    // Adding kTimerClockHz - 1 rounds up: tick 1 of 2048 periods starts at 1716419 ns, not
    // 1716418.
    return (q / kTimerClockHz) * kNsPerSecond +
           ((q % kTimerClockHz) * kNsPerSecond + kTimerClockHz - 1) / kTimerClockHz;
}

}  // namespace zel
