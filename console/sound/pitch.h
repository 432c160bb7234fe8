// Pitches: the semitones of the notation and the frequency the speaker's
// timer really sounds for a requested one.
#pragma once

#include <cstdint>

namespace zel {

// Semitone 1..12 (C .. B) of octave 0..6, in whole Hz: the octave-6 value
// divided by 2^(6 - octave), a half rounded up.
int semitoneFrequency(int octave, int semitone);
// Note number 1..84: semitone (n - 1) mod 12 + 1 of octave (n - 1) div 12.
int noteNumberFrequency(int n);

// The timer divides 1193182 Hz by floor(1193180 / f); f is 37..32767.
std::uint16_t speakerDivisor(double frequencyHz);
// What a divisor sounds at: 1193182 / divisor Hz (3520 Hz sounds as 3530 Hz).
double soundingHz(std::uint16_t divisor);

}  // namespace zel
