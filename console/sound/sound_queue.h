// The program's side of the shared sound queue: appending entries, asking
// for a stop-all, and a snapshot of what is queued and sounding.
#pragma once

#include <array>
#include <cstdint>

#include "console/sound/sound_shared.h"

namespace zel {

struct SoundSnapshot {
    std::uint16_t ticksLeft = 0;                         // of the sounding entry; 0: nothing sounds
    int queued = 0;                                      // entries not yet started
    int tonesQueued = 0;                                 // tone entries among them
    std::array<SoundEntry, kSoundQueueLimit> waiting{};  // the first `queued`, in order
    std::uint32_t ticksCounted = 0;                      // the player's tick count when read

    bool playing() const { return ticksLeft > 0 || queued > 0; }
};

SoundSnapshot readSoundState(const SoundShared& s);

// Appends an entry (ticks 1..65535); false when the queue holds 38
// entries. Where the program runs the player, the state it appends to is
// the present one (it has just run the player to now): an idle player
// takes the entry at the next boundary.
bool appendEntry(SoundShared& s, SoundEntry e);

// Asks the player to drop every entry appended so far and to silence the
// sounding one. Returns the request, to check for its acknowledgement.
std::uint32_t requestStop(SoundShared& s);
bool stopAcknowledged(const SoundShared& s, std::uint32_t request);

}  // namespace zel
