#include "console/sound/player_on_clock.h"

#include <algorithm>

#include "console/sound/sound_clock.h"

namespace zel {

PlayerOnClock::PlayerOnClock(SoundShared& shared) : shared_(shared), player_(shared) {}

bool PlayerOnClock::runsHere() const { return shared_.playerClock.load(std::memory_order_acquire) != kPlayerOnDevice; }

bool PlayerOnClock::runTo(std::int64_t ns, const Change& onChange) {
    std::uint32_t clock = shared_.playerClock.load(std::memory_order_acquire);
    if (clock == kPlayerOnDevice) {
        onDevice_ = true;
        return false;
    }
    if (onDevice_) {
        // Handed back: the device's last state holds from its clockTick.
        player_.takeOver();
        onDevice_ = false;
    }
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
    // The device starts from the state just published, at its next buffer;
    // a device gone meanwhile (the host handed the player back) leaves it
    // here.
    if (clock == kPlayerDeviceReady &&
        shared_.playerClock.compare_exchange_strong(clock, kPlayerOnDevice, std::memory_order_acq_rel))
        onDevice_ = true;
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
