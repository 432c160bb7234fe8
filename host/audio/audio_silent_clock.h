// Where no audio device is open, the player still runs: a thread of the
// console host passes the sound-tick boundaries on the monotonic clock
// (582.6 a second), so the programs' timing is the same, only silent.
//
// It sleeps until the next boundary at which something happens (the
// sounding entry ends, the next entry starts, a stop is carried out), or
// until the program rings the queue's doorbell, and passes the boundaries
// in between at once when it wakes. A program that reads the player's
// state asks it to catch up first (syncSoundPlayer), so what it reads is
// the present state. With nothing to play it sleeps on the doorbell alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "console/sound/sound_player.h"

namespace zel {

class SilentSoundClock {
public:
    explicit SilentSoundClock(SoundShared& shared);
    // Passes the boundaries due, so that a player taking over carries on
    // from the present state, and stops.
    ~SilentSoundClock();
    SilentSoundClock(const SilentSoundClock&) = delete;
    SilentSoundClock& operator=(const SilentSoundClock&) = delete;

private:
    void run();
    // Passes the boundaries up to `due`; `idle`: the player had nothing to
    // do when the clock went to sleep, so none of them starts an entry.
    void catchUp(std::int64_t due, bool idle);
    // The next boundary at which something happens; -1: none until the
    // doorbell rings.
    std::int64_t nextEventfulBoundary() const;
    void answer(std::uint32_t asked);

    SoundShared& shared_;
    SoundPlayer player_;
    std::int64_t startNs_;
    std::int64_t passed_ = 0;  // boundaries passed since the start
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace zel
