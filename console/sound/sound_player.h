// The player: the consumer side of the shared sound queue. Whoever owns the
// sound output drives it, one call of tick() per sound-tick boundary: the
// audio callback counting samples, a timer thread where no audio device
// could be opened, or the headless console as its clock moves.
#pragma once

#include <cstdint>
#include <optional>

#include "sound_shared.h"

namespace zel {

class SoundPlayer {
public:
    explicit SoundPlayer(SoundShared& shared);

    // Carries out a stop-all request the program has made: drops what it
    // covers, silences the sounding entry if it covers it, and acknowledges.
    // True when something was dropped or cut off.
    bool serviceStop();

    // One sound-tick boundary: a waiting stop is carried out, the sounding
    // entry is counted down, and where it ends (or the player was idle) the
    // next entry is taken. Returns the entry that starts at this boundary.
    std::optional<SoundEntry> tick();

    // The timer divisor now sounding; 0 while silent.
    std::uint16_t divisor() const { return state_.divisor; }
    bool idle() const { return state_.ticksLeft == 0; }
    // Idle with nothing queued and no stop request waiting: nothing changes
    // until the program rings the doorbell.
    bool nothingToDo() const;

private:
    void publish();

    SoundShared& shared_;
    PlayerState state_;
    std::uint32_t stopDone_ = 0;
};

}  // namespace zel
