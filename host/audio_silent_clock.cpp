#include "audio_silent_clock.h"

#include <chrono>
#include <ctime>

#include "real_futex.h"
#include "sound/sound_clock.h"
#include "sound/sound_queue.h"

namespace zel {
namespace {

// Even with nothing to play the thread looks again once a second.
constexpr std::int64_t kIdleCheckNs = 1'000'000'000;

std::int64_t monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

SilentSoundClock::SilentSoundClock(SoundShared& shared)
    : shared_(shared), player_(shared), thread_([this] { run(); }) {}

SilentSoundClock::~SilentSoundClock() {
    stopping_.store(true);
    ringDoorbell(shared_);
    thread_.join();
}

void SilentSoundClock::run() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    std::int64_t passed = 0;
    const auto sinceStart = [&] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    };
    while (!stopping_.load(std::memory_order_relaxed)) {
        if (player_.nothingToDo()) {
            // Sleep until the program appends or asks for a stop (the futex
            // returns at once if it already has since the look above), then
            // carry on from the boundary now due: an entry starts within a
            // tick of its append, as on the sample clock.
            const std::uint32_t seen = shared_.doorbell.load(std::memory_order_seq_cst);
            if (player_.nothingToDo() && !stopping_.load())
                futexWaitUntil(shared_.doorbell, seen, monotonicNs() + kIdleCheckNs);
            const std::int64_t due = soundTicksAt(sinceStart());
            shared_.ticksCounted.fetch_add(static_cast<std::uint32_t>(due - passed), std::memory_order_relaxed);
            passed = due;
            continue;
        }
        for (const std::int64_t due = soundTicksAt(sinceStart()); passed < due; ++passed) player_.tick();
        std::this_thread::sleep_until(start + std::chrono::nanoseconds(soundTickStartNs(passed + 1)));
    }
}

}  // namespace zel
