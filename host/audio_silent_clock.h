// Where no audio device can be opened, the player still runs: a thread of
// the console host passes the sound-tick boundaries on the monotonic clock
// (582.6 a second), so the programs' timing is the same, only silent.
// With nothing to play it sleeps on the queue's doorbell.
#pragma once

#include <atomic>
#include <thread>

#include "sound/sound_player.h"

namespace zel {

class SilentSoundClock {
public:
    explicit SilentSoundClock(SoundShared& shared);
    ~SilentSoundClock();
    SilentSoundClock(const SilentSoundClock&) = delete;
    SilentSoundClock& operator=(const SilentSoundClock&) = delete;

private:
    void run();

    SoundShared& shared_;
    SoundPlayer player_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace zel
