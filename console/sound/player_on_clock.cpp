/*
 * Catches the player up with a monotonic time: runTo turns the time into a sound tick, passes the
 * boundaries between it and the tick kept in shared memory, and stores the new tick for the next
 * run. While the device has the player, runTo changes nothing.
 */
#include "console/sound/player_on_clock.h"

#include <algorithm>

#include "console/sound/sound_clock.h"

namespace zel {

PlayerOnClock::PlayerOnClock(SoundShared& shared) : shared_(shared), player_(shared) {}

bool PlayerOnClock::runsHere() const { return shared_.playerClock.load(std::memory_order_acquire) != kPlayerOnDevice; }

bool PlayerOnClock::runTo(std::int64_t ns, const Change& onChange) {
    const std::uint32_t clock = shared_.playerClock.load(std::memory_order_acquire);
    if (clock == kPlayerOnDevice) return false;
    // Done before the ticks are compared, so a stop takes effect even when no boundary is due.
    const bool stopped = player_.serviceStop();
    if (stopped && onChange) onChange(ns, player_.state());
    const std::int64_t from = shared_.clockTick.load(std::memory_order_relaxed);
    const std::int64_t to = soundTicksAt(std::max<std::int64_t>(ns, 0));
    if (to > from) {
        if (onChange) {
            player_.advance(to - from, [&](std::int64_t boundary, const PlayerState& state) {
                onChange(soundTickStartNs(from + boundary), state);
            });
        } else {
            player_.advance(to - from);
        }
        shared_.clockTick.store(to, std::memory_order_relaxed);
    }
    // The device starts from the state just published, at its next buffer.
    if (clock == kPlayerDeviceReady) shared_.playerClock.store(kPlayerOnDevice, std::memory_order_release);
    return stopped;
}

std::int64_t PlayerOnClock::nextChangeNs() const {
    if (player_.nothingToDo()) return -1;
    const std::int64_t from = shared_.clockTick.load(std::memory_order_relaxed);
    // An idle player with entries waiting has 0 ticks left but takes one only at the next
    // boundary, hence at least 1.
    return soundTickStartNs(from + std::max<std::int64_t>(1, player_.ticksLeft()));
}

}  // namespace zel
