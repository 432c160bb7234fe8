// The program's side of waking the console host's sound player, which
// sleeps on words of the shared sound queue (shared futexes).
#pragma once

#include "console/sound/sound_shared.h"

namespace zel {

// Wakes a player asleep on the queue's doorbell.
void wakeSoundPlayer(SoundShared& sound);

// Where the player is the silent clock (lazyClock), asks it to pass the
// boundaries already due and waits for its answer, briefly: a clock that
// does not answer leaves the state as it is.
void syncSoundPlayer(SoundShared& sound);

}  // namespace zel
