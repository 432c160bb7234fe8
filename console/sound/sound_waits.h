// When the program's sound calls wait, counted in sound-tick boundaries of
// the player from a snapshot of its state.
//
// At each boundary the player counts the sounding entry down by one and,
// when it reaches 0, takes the next entry at that same boundary (an idle
// player takes a newly queued entry at the next boundary). So an entry of
// n ticks sounds from its boundary to the n-th boundary after it, and the
// next entry follows without a gap.
//
// The player is busy while (tone entries not yet started) | (ticks left of
// the sounding entry) >= 2; silences not yet started do not count.
#pragma once

#include <cstdint>

#include "console/sound/sound_queue.h"

namespace zel {

bool playerBusy(const SoundSnapshot& s);

// Boundaries to pass until the player is no longer busy (0: it is not).
std::int64_t ticksUntilNotBusy(const SoundSnapshot& s);
// Until the queue has room for one more entry.
std::int64_t ticksUntilRoom(const SoundSnapshot& s);
// Until the player is idle with the queue empty.
std::int64_t ticksUntilSilent(const SoundSnapshot& s);

}  // namespace zel
