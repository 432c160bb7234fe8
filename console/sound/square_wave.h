// The speaker's square wave as audio samples: the frequency its timer
// divisor gives, with band-limited edges (PolyBLEP) so that high tones do
// not alias, a plain sine where even the third harmonic would not fit below
// half the sample rate, and a 1 ms fade at the start and end of sound so
// that nothing clicks. Consecutive tones keep the wave's phase.
#pragma once

#include <cstdint>

namespace zel {

class SquareWave {
public:
    // Peak level: a moderate volume.
    static constexpr float kLevel = 0.25f;

    explicit SquareWave(int sampleRate);

    // The next sample while the timer holds divisor (0: silent).
    float next(std::uint16_t divisor);

private:
    double rate_;
    double phase_ = 0.0;  // 0..1 over one period
    double step_ = 0.0;   // period fraction per sample
    std::uint16_t divisor_ = 0;
    double gain_ = 0.0;
    double fadeStep_;
};

}  // namespace zel
