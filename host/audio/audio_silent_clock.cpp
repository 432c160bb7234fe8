#include "host/audio/audio_silent_clock.h"

#include <algorithm>

#include "console/sound/sound_clock.h"
#include "console/sound/sound_queue.h"
#include "link/futex.h"
#include "link/monotonic_clock.h"

namespace zel {

SilentSoundClock::SilentSoundClock(SoundShared& shared)
    : shared_(shared), player_(shared), startNs_(monotonicNs()), thread_([this] { run(); }) {}

SilentSoundClock::~SilentSoundClock() {
    stopping_.store(true);
    ringDoorbell(shared_);
    futexWakeAll(shared_.doorbell);
    thread_.join();
}

void SilentSoundClock::catchUp(std::int64_t due, bool idle) {
    if (idle) {
        // An entry appended meanwhile starts at the next boundary, within
        // a tick of its append, as on the sample clock.
        player_.passUneventful(due - passed_);
        passed_ = std::max(passed_, due);
        return;
    }
    while (passed_ < due) {
        // Until the sounding entry's last boundary only its count moves; a
        // stop asked for meanwhile is carried out at the latest boundary.
        const std::int64_t quiet = std::min<std::int64_t>(due - passed_ - (player_.stopWaiting() ? 1 : 0),
                                                          std::max(player_.ticksLeft() - 1, 0));
        if (quiet > 0) {
            player_.passUneventful(quiet);
            passed_ += quiet;
            continue;
        }
        player_.tick();
        ++passed_;
    }
}

std::int64_t SilentSoundClock::nextEventfulBoundary() const {
    if (player_.nothingToDo()) return -1;
    if (player_.idle() || player_.stopWaiting()) return passed_ + 1;
    return passed_ + player_.ticksLeft();
}

void SilentSoundClock::answer(std::uint32_t asked) {
    shared_.currentUntilNs.store(startNs_ + soundTickStartNs(passed_ + 1), std::memory_order_release);
    if (shared_.caughtUp.exchange(asked, std::memory_order_acq_rel) != asked) futexWakeAll(shared_.caughtUp);
}

void SilentSoundClock::run() {
    shared_.lazyClock.store(true, std::memory_order_release);
    bool idle = player_.nothingToDo();
    for (;;) {
        // Read before looking: a change made after the look rings again,
        // and the wait below returns at once.
        const std::uint32_t seen = shared_.doorbell.load(std::memory_order_seq_cst);
        const std::uint32_t asked = shared_.catchUpAsked.load(std::memory_order_acquire);
        catchUp(soundTicksAt(monotonicNs() - startNs_), idle);
        answer(asked);
        if (stopping_.load()) break;
        // Announced before the look: an append after it wakes the clock.
        shared_.sleepingIdle.store(true, std::memory_order_seq_cst);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        idle = player_.nothingToDo();
        if (!idle) shared_.sleepingIdle.store(false, std::memory_order_seq_cst);
        const std::int64_t next = nextEventfulBoundary();
        futexWaitUntil(shared_.doorbell, seen, next < 0 ? -1 : startNs_ + soundTickStartNs(next));
        shared_.sleepingIdle.store(false, std::memory_order_seq_cst);
    }
    shared_.lazyClock.store(false, std::memory_order_release);
    answer(shared_.catchUpAsked.load(std::memory_order_acquire));
}

}  // namespace zel
