#include "platform/real_sound_wake.h"

#include "console/sound/sound_queue.h"
#include "link/futex.h"
#include "link/monotonic_clock.h"

namespace zel {
namespace {

// The silent clock answers within microseconds; this long at most.
constexpr std::int64_t kCatchUpWaitNs = 20'000'000;

}  // namespace

void wakeSoundPlayer(SoundShared& sound) {
    // A stop changes the sounding entry at once; an append matters only to
    // a clock with nothing to do. The doorbell was rung before this look
    // (both in sequential order), so a clock going to sleep idle either
    // sees the change or is seen here.
    const bool stop =
        sound.stopRequest.load(std::memory_order_seq_cst) != sound.stopDone.load(std::memory_order_seq_cst);
    if (stop || !sound.lazyClock.load(std::memory_order_seq_cst) || sound.sleepingIdle.load(std::memory_order_seq_cst))
        futexWakeAll(sound.doorbell);
}

void syncSoundPlayer(SoundShared& sound) {
    if (!sound.lazyClock.load(std::memory_order_acquire)) return;
    if (monotonicNs() < sound.currentUntilNs.load(std::memory_order_acquire)) return;
    const std::uint32_t asked = sound.catchUpAsked.fetch_add(1, std::memory_order_acq_rel) + 1;
    ringDoorbell(sound);
    futexWakeAll(sound.doorbell);
    const std::int64_t giveUp = monotonicNs() + kCatchUpWaitNs;
    for (;;) {
        const std::uint32_t done = sound.caughtUp.load(std::memory_order_acquire);
        if (static_cast<std::int32_t>(done - asked) >= 0) return;
        if (!sound.lazyClock.load(std::memory_order_acquire) || monotonicNs() >= giveUp) return;
        futexWaitUntil(sound.caughtUp, done, giveUp);
    }
}

}  // namespace zel
