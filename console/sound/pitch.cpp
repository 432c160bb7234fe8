/*
 * Derives note frequencies by halving one table octave, and converts between frequencies and timer
 * divisors.
 */
#include "console/sound/pitch.h"

#include <cmath>

#include "console/sound/sound_clock.h"

namespace zel {
namespace {
// C .. B of octave 6 (equal temperament, A of octave 2 = 440 Hz).
constexpr int kOctaveSix[12] = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};
}  // namespace

int semitoneFrequency(int octave, int semitone) {
    const int div = 1 << (6 - octave);
    // Doubling both sides allows integer rounding: semitone 2 of octave 5 is (8870 + 2) / 4 =
    // 2218, from 2217.5.
    return (2 * kOctaveSix[semitone - 1] + div) / (2 * div);
}

int noteNumberFrequency(int n) { return semitoneFrequency((n - 1) / 12, (n - 1) % 12 + 1); }

std::uint16_t speakerDivisor(double frequencyHz) {
    // The quotient must fit 16 bits: 37 Hz gives 32248, 3520 Hz gives 338.
    return static_cast<std::uint16_t>(std::floor(1193180.0 / frequencyHz));
}

double soundingHz(std::uint16_t divisor) { return static_cast<double>(kTimerClockHz) / static_cast<double>(divisor); }

}  // namespace zel
