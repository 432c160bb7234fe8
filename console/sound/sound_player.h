// The player: the consumer side of the shared sound queue. Whoever owns the
// sound output drives it, one call of tick() per sound-tick boundary: the
// audio callback counting samples, a timer thread where no audio device
// could be opened, or the headless console as its clock moves.
#pragma once

#include <cstdint>
#include <optional>

#include "console/sound/sound_shared.h"

namespace zel {

class SoundPlayer {
public:
    // Carries on from the state the player before it published (a player
    // taking over from another: the audio device from the silent clock).
    explicit SoundPlayer(SoundShared& shared);
    void takeOver();

    // Carries out a stop-all request the program has made: drops what it
    // covers, silences the sounding entry if it covers it, and acknowledges.
    // True when something was dropped or cut off.
    bool serviceStop();

    // One sound-tick boundary: a waiting stop is carried out, the sounding
    // entry is counted down, and where it ends (or the player was idle) the
    // next entry is taken. Returns the entry that starts at this boundary.
    std::optional<SoundEntry> tick();

    // Boundaries at which nothing starts or ends, passed at once: the
    // sounding entry counts down (never to its end), an idle player only
    // counts them. The caller knows that no entry may start among them.
    void passUneventful(std::int64_t boundaries);

    // The timer divisor now sounding; 0 while silent.
    std::uint16_t divisor() const { return state_.divisor; }
    bool idle() const { return state_.ticksLeft == 0; }
    // Sound ticks left of the sounding entry (0: idle).
    std::uint16_t ticksLeft() const { return state_.ticksLeft; }
    // A stop-all request is waiting to be carried out.
    bool stopWaiting() const;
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
