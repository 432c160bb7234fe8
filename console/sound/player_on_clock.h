// The player run on a monotonic clock by the side that reads it: the
// program where no audio device plays, the page, the headless console.
// Nothing ticks on its own: before each look at the player's state (and
// after a stop request) runTo(now) passes the boundaries due since the last
// run, all at once, from the state and sound tick kept in the shared memory,
// so the next program after a switch carries on where this one left off.
//
// Where an audio device has opened meanwhile (kPlayerDeviceReady), the run
// hands the player over to it: the state it publishes is the one the
// device's callback starts from, and from then on the callback alone runs
// the player, on the sample clock. Where the host hands it back (the device
// has gone), the next run takes it up again from the state the device last
// published, on this clock.
#pragma once

#include <cstdint>

#include "console/sound/sound_player.h"

namespace zel {

class PlayerOnClock {
public:
    explicit PlayerOnClock(SoundShared& shared);

    // Carries out a waiting stop, then passes the boundaries up to monotonic
    // time ns; onChange gets the monotonic time of each change (that of the
    // run for the stop). True when the stop dropped or cut off something.
    using Change = std::function<void(std::int64_t atNs, const PlayerState& state)>;
    bool runTo(std::int64_t ns, const Change& onChange = {});

    // The player runs here (no device has taken it over).
    bool runsHere() const;
    // When the player's state next changes by itself (the end of the
    // sounding entry, or the next boundary while entries wait); -1: never,
    // nothing is queued.
    std::int64_t nextChangeNs() const;
    const SoundPlayer& player() const { return player_; }

private:
    SoundShared& shared_;
    SoundPlayer player_;
    bool onDevice_ = false;  // the player was last seen on a device's clock
};

}  // namespace zel
