// The sound queue and the player's state, shared by the program (which
// appends entries and reads the state) and the player (which takes entries
// and publishes its state): a single-producer, single-consumer ring of
// lock-free atomics, so it works within one process (the headless console)
// and across processes (the program and the console host, which owns the
// audio device for the whole session).
//
// Entries are numbered from 0 in the order they were appended (16-bit
// numbers that wrap). The program owns `added`, `stopRequest` and
// `doorbell`; the player owns `player`, `stopDone` and `ticksCounted`.
#pragma once

#include <atomic>
#include <cstdint>

#include "console/shared_flag.h"
#include "console/sound/sound_entry.h"

namespace zel {

// The queue holds at most 38 entries that have not started.
inline constexpr std::uint16_t kSoundQueueLimit = 38;
inline constexpr std::uint16_t kSoundSlots = 64;  // a power of two above the limit

// The player's state in one word, so that one load gives a consistent view.
struct PlayerState {
    std::uint16_t ticksLeft = 0;  // of the sounding entry; 0: idle
    std::uint16_t taken = 0;      // entries taken from the queue or dropped
    std::uint16_t current = 0;    // number of the sounding entry (valid when ticksLeft > 0)
    std::uint16_t divisor = 0;    // of the sounding entry; 0: silent
};

inline constexpr std::uint64_t packPlayer(PlayerState s) {
    return static_cast<std::uint64_t>(s.ticksLeft) | (static_cast<std::uint64_t>(s.taken) << 16) |
           (static_cast<std::uint64_t>(s.current) << 32) | (static_cast<std::uint64_t>(s.divisor) << 48);
}
inline constexpr PlayerState unpackPlayer(std::uint64_t w) {
    return PlayerState{static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(w >> 16),
                       static_cast<std::uint16_t>(w >> 32), static_cast<std::uint16_t>(w >> 48)};
}

// A stop-all request: a serial number (so two requests at the same queue
// position still differ) and the number of entries appended when it was
// made; every entry numbered below that is dropped or cut off.
inline constexpr std::uint32_t packStop(std::uint16_t serial, std::uint16_t before) {
    return (static_cast<std::uint32_t>(serial) << 16) | before;
}
inline constexpr std::uint16_t stopSerial(std::uint32_t w) { return static_cast<std::uint16_t>(w >> 16); }
inline constexpr std::uint16_t stopBefore(std::uint32_t w) { return static_cast<std::uint16_t>(w); }

// a comes before b in the wrapping numbering of entries.
inline constexpr bool entryBefore(std::uint16_t a, std::uint16_t b) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(a - b)) < 0;
}

struct SoundShared {
    // Program side.
    std::atomic<std::uint16_t> added{0};
    std::atomic<std::uint32_t> stopRequest{0};
    std::atomic<std::uint32_t> slots[kSoundSlots]{};
    // Bumped (and woken as a shared futex) after every append and stop
    // request, so that a player with nothing to do can sleep on it.
    std::atomic<std::uint32_t> doorbell{0};
    // Asks a player that sleeps between eventful boundaries (lazyClock) to
    // pass the boundaries already due; answered in caughtUp.
    std::atomic<std::uint32_t> catchUpAsked{0};

    // Player side.
    std::atomic<std::uint64_t> player{0};
    std::atomic<std::uint32_t> stopDone{0};
    // Counts the sound ticks the player has passed: shows that it runs.
    std::atomic<std::uint32_t> ticksCounted{0};
    // Set while the player is the silent clock, which sleeps until the next
    // boundary at which an entry starts or ends (or a stop is due) and
    // passes the boundaries in between when it wakes: the state is the
    // present one only after a catch-up (catchUpAsked, caughtUp).
    SharedFlag lazyClock{false};
    std::atomic<std::uint32_t> caughtUp{0};
    // The lazy clock's published state holds until this monotonic time
    // (the start of the next boundary): a read before it needs no catch-up.
    std::atomic<std::int64_t> currentUntilNs{0};
    // The lazy clock sleeps with nothing to do: only then does an append
    // need to wake it (while an entry sounds, its end comes first).
    SharedFlag sleepingIdle{false};

    // Set by the console host while the sound reaches an audio device;
    // without one the bell falls back to the terminal's.
    SharedFlag audible{false};
};

static_assert(std::atomic<std::uint16_t>::is_always_lock_free);
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

}  // namespace zel
