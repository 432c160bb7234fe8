// The player on the audio sample clock: for each output sample it counts
// timer periods, passes a sound-tick boundary every 2048 of them (82.39
// samples at 48 kHz, exactly on average) and renders the square wave of the
// sounding entry. Durations thus hold to the sample, whatever the audio
// buffer size. A console bell, when one is asked for, sounds as a short
// tone of its own.
//
// The stream runs the player only once the program has handed it over
// (SoundShared::playerClock is kPlayerOnDevice); until then it renders
// silence and bells, and leaves the player to the program.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "console/sound/sound_player.h"
#include "console/sound/square_wave.h"

namespace zel {

class SoundStream {
public:
    static constexpr std::uint16_t kBellDivisor = 1491;  // 800 Hz
    static constexpr double kBellSeconds = 0.1;

    // bells: a counter bumped for each console bell (null: no bell here).
    SoundStream(SoundShared& shared, int sampleRate, const std::atomic<std::uint32_t>* bells = nullptr);

    void render(float* out, std::size_t frames);
    std::uint64_t samplesRendered() const { return samples_; }
    // Called with the sample an entry starts at (for measurements).
    void onEntryStart(std::function<void(std::uint64_t sample, SoundEntry)> observer) {
        observer_ = std::move(observer);
    }

private:
    // Takes the player over once the program has handed it over.
    void startWhenHandedOver();

    SoundShared& shared_;
    SoundPlayer player_;
    bool running_ = false;
    SquareWave wave_;
    const std::atomic<std::uint32_t>* bells_;
    std::uint32_t bellsSeen_ = 0;
    std::int64_t bellSamplesLeft_ = 0;
    std::int64_t bellSamples_;
    std::int64_t periodsPerTick_;  // timer periods of a sound tick, times the sample rate
    std::int64_t periods_ = 0;     // timer periods since the last boundary, times the sample rate
    std::uint64_t samples_ = 0;
    std::function<void(std::uint64_t, SoundEntry)> observer_;
};

}  // namespace zel
