/*
 * Drives the player without a sound device: a thread ticks it at the steady clock's pace until the
 * destructor stops and joins it.
 */
#include "audio_silent_clock.h"

#include <chrono>

#include "sound/sound_clock.h"

namespace zel {

SilentSoundClock::SilentSoundClock(SoundShared& shared) : player_(shared), thread_([this] { run(); }) {}

SilentSoundClock::~SilentSoundClock() {
    stopping_.store(true);
    thread_.join();
}

void SilentSoundClock::run() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::int64_t passed = 0;
    while (!stopping_.load(std::memory_order_relaxed)) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        // Late wake-ups are made up: with passed 5 and due 8, three ticks run at once.
        for (const std::int64_t due = soundTicksAt(ns); passed < due; ++passed) player_.tick();
        std::this_thread::sleep_until(start + std::chrono::nanoseconds(soundTickStartNs(passed + 1)));
    }
}

}  // namespace zel
