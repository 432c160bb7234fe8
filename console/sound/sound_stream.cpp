/*
 * Renders audio buffers by driving the player from the sample count. Each render() checks once for
 * a handover and a new bell, then for each sample passes the boundaries due, picks the divisor to
 * sound and adds that sample's timer periods.
 */
#include "console/sound/sound_stream.h"

#include "console/sound/sound_clock.h"

namespace zel {

SoundStream::SoundStream(SoundShared& shared, int sampleRate, const std::atomic<std::uint32_t>* bells)
    : shared_(shared),
      player_(shared),
      wave_(sampleRate),
      bells_(bells),
      bellSamples_(static_cast<std::int64_t>(kBellSeconds * sampleRate)),
      periodsPerTick_(kTimerPeriodsPerSoundTick * sampleRate) {
    if (bells_) bellsSeen_ = bells_->load(std::memory_order_acquire);
}

void SoundStream::startWhenHandedOver() {
    if (running_ || shared_.playerClock.load(std::memory_order_acquire) != kPlayerOnDevice) return;
    // The state the program published holds from this sample, a boundary.
    player_.takeOver();
    periods_ = 0;
    running_ = true;
}

void SoundStream::render(float* out, std::size_t frames) {
    startWhenHandedOver();
    if (bells_) {
        const std::uint32_t bells = bells_->load(std::memory_order_acquire);
        if (bells != bellsSeen_) {
            bellsSeen_ = bells;
            bellSamplesLeft_ = bellSamples_;
        }
    }
    for (std::size_t i = 0; i < frames; ++i) {
        // Scaling by the sample rate keeps the count whole, and carrying the remainder prevents
        // drift: at 48000 Hz the threshold is 98304000, 83 samples give 99034106, and 730106
        // stays.
        while (running_ && periods_ >= periodsPerTick_) {
            periods_ -= periodsPerTick_;
            if (const auto started = player_.tick(); started && observer_) observer_(samples_, *started);
        }
        std::uint16_t divisor = running_ ? player_.divisor() : 0;
        // The player's count goes on under the bell, which covers entries without delaying them.
        if (bellSamplesLeft_ > 0) {
            --bellSamplesLeft_;
            divisor = kBellDivisor;
        }
        out[i] = wave_.next(divisor);
        if (running_) periods_ += kTimerClockHz;
        ++samples_;
    }
}

}  // namespace zel
