#include "console/sound/square_wave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "console/sound/pitch.h"

namespace zel {
namespace {

// The correction that turns a jump of the naive square at phase 0 into a
// band-limited one (two-sample polynomial).
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

SquareWave::SquareWave(int sampleRate) : rate_(sampleRate), fadeStep_(1000.0 / sampleRate) {}

float SquareWave::next(std::uint16_t divisor) {
    if (divisor != 0 && divisor != divisor_) {
        divisor_ = divisor;
        step_ = soundingHz(divisor) / rate_;
    }
    // Fading out, the last tone runs on under the fade.
    const double target = divisor != 0 ? 1.0 : 0.0;
    if (gain_ < target)
        gain_ = std::min(target, gain_ + fadeStep_);
    else if (gain_ > target)
        gain_ = std::max(target, gain_ - fadeStep_);
    if (gain_ == 0.0) return 0.0f;

    double value;
    if (step_ < 1.0 / 6.0) {
        value = phase_ < 0.5 ? 1.0 : -1.0;
        value += polyBlep(phase_, step_);
        value -= polyBlep(std::fmod(phase_ + 0.5, 1.0), step_);
    } else if (step_ < 0.45) {
        value = 4.0 / std::numbers::pi * std::sin(2.0 * std::numbers::pi * phase_);
    } else {
        value = 0.0;  // above what the sample rate can carry: inaudible anyway
    }
    phase_ += step_;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(value * gain_ * kLevel);
}

}  // namespace zel
