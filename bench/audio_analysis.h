// Measuring recorded speaker output: where sound begins and ends, the
// rising zero crossings of the wave, its frequency, and where one tone
// hands over to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zel {

// A stretch of sound, in samples: from the first to the last sample at
// half the peak level or more, after silence of at least minGap samples.
struct Burst {
    double start = 0;
    double end = 0;
};
std::vector<Burst> findBursts(const std::vector<float>& x, float halfLevel, std::size_t minGap);

// Sample positions (interpolated) where the wave rises through zero.
std::vector<double> risingCrossings(const std::vector<float>& x, double from, double to);

// Frequency from the crossings between from and to (a least-squares line
// through crossing number against time), in Hz.
double crossingFrequency(const std::vector<double>& crossings, double from, double to, double rate);

// One entry as queued: the frequency it sounds at and its length.
struct ExpectedTone {
    double hz = 0;
    int ticks = 0;
};

// Where each tone after the first begins, found from the change of period
// near its ideal start (first start + preceding ticks x samplesPerTick).
// Entry 0 begins at firstStart. A handover between two equal frequencies
// cannot be seen; it is reported as a negative value.
std::vector<double> measuredStarts(const std::vector<double>& crossings, const std::vector<ExpectedTone>& tones,
                                   double firstStart, double samplesPerTick, double rate);

// Reads a headerless file of signed 16-bit mono samples as floats.
std::vector<float> readS16File(const char* path);

}  // namespace zel
