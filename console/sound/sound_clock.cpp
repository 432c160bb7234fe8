#include "sound_clock.h"

namespace zel {
namespace {
constexpr std::int64_t kNsPerSecond = 1'000'000'000;
}

std::int64_t soundTicksAt(std::int64_t ns) {
    // floor(ns * 1193182 / (2048 * 10^9)) without overflow.
    const std::int64_t whole = (ns / kNsPerSecond) * kTimerClockHz;
    const std::int64_t part = (ns % kNsPerSecond) * kTimerClockHz / kNsPerSecond;
    return (whole + part) / kTimerPeriodsPerSoundTick;
}

std::int64_t soundTickStartNs(std::int64_t tick) {
    // ceil(tick * 2048 * 10^9 / 1193182) without overflow.
    const std::int64_t q = tick * kTimerPeriodsPerSoundTick;
    return (q / kTimerClockHz) * kNsPerSecond +
           ((q % kTimerClockHz) * kNsPerSecond + kTimerClockHz - 1) / kTimerClockHz;
}

}  // namespace zel
