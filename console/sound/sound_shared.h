// The sound queue and the player's state, shared by the program (which
// appends entries and reads the state) and the player (which takes entries
// and publishes its state): a single-producer, single-consumer ring of
// lock-free atomics, so it works within one process (the headless console)
// and across processes (the program and the console host, which owns the
// audio device for the whole session).
//
// Entries are numbered from 0 in the order they were appended (16-bit
// numbers that wrap). The program owns `added` and `stopRequest`; the
// player owns `player`, `stopDone`, `ticksCounted` and `clockTick`.
// Who the player is says `playerClock`: without an audio device the
// program itself (it passes the boundaries due each time before it reads
// the state, so nothing ticks while nobody looks); once a device has opened
// and the program has handed the player over, the device's callback alone.
#pragma once

#include <atomic>
#include <cstdint>

#include "console/shared_flag.h"
#include "console/sound/sound_entry.h"

namespace zel {

// The queue holds at most 38 entries that have not started.
inline constexpr std::uint16_t kSoundQueueLimit = 38;
inline constexpr std::uint16_t kSoundSlots = 64;  // a power of two above the limit

// Who runs the player, and on which clock (SoundShared::playerClock).
// Any other value reads as kPlayerOnProgramClock.
inline constexpr std::uint32_t kPlayerOnProgramClock = 0;  // the program, on the monotonic clock
inline constexpr std::uint32_t kPlayerDeviceReady = 1;     // a device waits for the program to hand over
inline constexpr std::uint32_t kPlayerOnDevice = 2;        // the device's callback, on the sample clock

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

    // Player side.
    std::atomic<std::uint64_t> player{0};
    std::atomic<std::uint32_t> stopDone{0};
    // Counts the sound ticks the player has passed: shows that it runs.
    std::atomic<std::uint32_t> ticksCounted{0};
    // On the program's clock: the sound tick of the monotonic clock
    // (soundTicksAt) at whose boundary `player` holds.
    std::atomic<std::int64_t> clockTick{0};

    // Set by the console host when an audio device has opened (woken as a
    // shared futex, so that a program asleep hands over at once); set by the
    // program when it has handed the player over; set back to
    // kPlayerOnProgramClock by the host when the device has gone, with
    // clockTick the tick from which the device's last state holds.
    std::atomic<std::uint32_t> playerClock{kPlayerOnProgramClock};

    // Set by the console host while the sound reaches an audio device;
    // without one the bell falls back to the terminal's.
    SharedFlag audible{false};
    // Set by the program when it queues a sound while no device plays (the
    // host woken where it was clear); the host holds it set for a while
    // after it has looked for a device and clears it then, so that a sound
    // server that came after the start is found.
    SharedFlag deviceWanted{false};
};

static_assert(std::atomic<std::uint16_t>::is_always_lock_free);
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);
static_assert(std::atomic<std::int64_t>::is_always_lock_free);

}  // namespace zel
