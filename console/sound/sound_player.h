// The player: the consumer side of the shared sound queue. At each
// sound-tick boundary it counts the sounding entry down and, where it ends
// (or the player was idle), takes the next entry at that same boundary.
//
// What the player does is one pure function of its last published state,
// the queue and the number of boundaries passed (advancePlayer). Whoever
// runs the player calls it: the audio callback one boundary at a time on
// the sample clock, the program or the page on the monotonic clock before
// each look at the state (PlayerOnClock), the headless console as its
// clock moves.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "console/sound/sound_shared.h"

namespace zel {

// Called at each boundary (1 for the first one passed) where an entry
// starts (ticksLeft > 0: the entry is {divisor, ticksLeft}) or the player
// falls idle.
using PlayerChange = std::function<void(std::int64_t boundary, const PlayerState& state)>;

// The state `boundaries` boundaries after `from`, taking entries from the
// queue in order. Reads the queue and writes nothing; its cost grows with
// the entries that start, not with the boundaries.
PlayerState advancePlayer(PlayerState from, const SoundShared& queue, std::int64_t boundaries,
                          const PlayerChange& onChange = {});

class SoundPlayer {
public:
    // Carries on from the state the player before it published.
    explicit SoundPlayer(SoundShared& shared);
    void takeOver();

    // Carries out a stop-all request the program has made: drops what it
    // covers, silences the sounding entry if it covers it, and acknowledges.
    // True when something was dropped or cut off.
    bool serviceStop();

    // Passes `boundaries` boundaries (a waiting stop is carried out first)
    // and publishes the state.
    void advance(std::int64_t boundaries, const PlayerChange& onChange = {});
    // One boundary; returns the entry that starts at it.
    std::optional<SoundEntry> tick();

    const PlayerState& state() const { return state_; }
    // The timer divisor now sounding; 0 while silent.
    std::uint16_t divisor() const { return state_.divisor; }
    bool idle() const { return state_.ticksLeft == 0; }
    // Sound ticks left of the sounding entry (0: idle).
    std::uint16_t ticksLeft() const { return state_.ticksLeft; }
    // Idle with nothing queued and no stop request waiting: nothing changes
    // until the program appends.
    bool nothingToDo() const;

private:
    void publish();

    SoundShared& shared_;
    PlayerState state_;
    std::uint32_t stopDone_ = 0;
};

}  // namespace zel
