/*
 * Reduces a recording to times and frequencies. findBursts splits it by loudness, while
 * risingCrossings turns the wave into a list of fractional sample positions, which
 * crossingFrequency and measuredStarts then work on without the samples. Positions count in
 * samples from the start of the recording throughout, and measuredStarts needs them in rising
 * order, as risingCrossings gives them. The functions share no state.
 */
#include "bench/audio_analysis.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace zel {

std::vector<Burst> findBursts(const std::vector<float>& x, float halfLevel, std::size_t minGap) {
    std::vector<Burst> bursts;
    std::size_t lastLoud = 0;
    bool in = false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::fabs(x[i]) < halfLevel) continue;
        // The gap counts from the last loud sample: with minGap 240 and a loud sample at 1000, one
        // at 1240 still belongs to the burst and one at 1241 opens the next.
        if (!in || i - lastLoud > minGap) {
            if (in) bursts.back().end = static_cast<double>(lastLoud);
            bursts.push_back(Burst{static_cast<double>(i), static_cast<double>(i)});
            in = true;
        }
        lastLoud = i;
    }
    if (in) bursts.back().end = static_cast<double>(lastLoud);
    return bursts;
}

std::vector<double> risingCrossings(const std::vector<float>& x, double from, double to) {
    std::vector<double> out;
    // Begins at 1 at the earliest, because the loop looks back at x[i - 1].
    const auto a = static_cast<std::size_t>(std::max(1.0, from));
    const auto b = std::min(x.size(), static_cast<std::size_t>(to));
    for (std::size_t i = a; i < b; ++i) {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) {
            // Straight line between the two samples: from -0.25 to 0.75, f is 0.25, a quarter of a
            // sample after i - 1.
            const double f = static_cast<double>(-x[i - 1]) / static_cast<double>(x[i] - x[i - 1]);
            out.push_back(static_cast<double>(i - 1) + f);
        }
    }
    return out;
}

double crossingFrequency(const std::vector<double>& crossings, double from, double to, double rate) {
    double n = 0, st = 0, sk = 0, stt = 0, stk = 0;
    double k = 0;
    for (double c : crossings) {
        if (c < from || c > to) continue;
        n += 1;
        st += c;
        sk += k;
        stt += c * c;
        stk += c * k;
        k += 1;
    }
    if (n < 2) return 0;
    // Crossings at 100, 200 and 300 give (3 * 800 - 600 * 3) / (3 * 140000 - 600 * 600) = 0.01,
    // which is 480 Hz at 48000 samples a second.
    const double slope = (n * stk - st * sk) / (n * stt - st * st);  // crossings per sample
    return slope * rate;
}

std::vector<double> measuredStarts(const std::vector<double>& c, const std::vector<ExpectedTone>& tones,
                                   double firstStart, double samplesPerTick, double rate) {
    std::vector<double> starts{firstStart};
    double ideal = firstStart;
    for (std::size_t i = 1; i < tones.size(); ++i) {
        // Summed from nominal lengths, not from measured starts, so an error in one handover does
        // not shift the search for the next.
        ideal += tones[i - 1].ticks * samplesPerTick;
        const double pa = rate / tones[i - 1].hz;
        const double pb = rate / tones[i].hz;
        if (std::fabs(pa - pb) < 1e-9) {
            starts.push_back(-1);
            continue;
        }
        const double window = 3 * samplesPerTick;
        // Crossings near the ideal start; the split s puts the handover
        // inside the period from c[s-1] to c[s].
        std::size_t lo = 0;
        while (lo < c.size() && c[lo] < ideal - window) ++lo;
        std::size_t hi = lo;
        while (hi < c.size() && c[hi] <= ideal + window) ++hi;
        double best = std::numeric_limits<double>::max();
        std::size_t bestS = lo + 1;
        for (std::size_t s = lo + 1; s < hi; ++s) {
            double cost = 0;
            for (std::size_t j = lo; j + 1 < hi; ++j) {
                const double p = c[j + 1] - c[j];
                // Periods wholly before the split are held against pa, those wholly after it
                // against pb; the straddling one, j = s - 1, fits neither and costs nothing.
                if (j + 1 <= s - 1)
                    cost += (p - pa) * (p - pa);
                else if (j >= s)
                    cost += (p - pb) * (p - pb);
            }
            if (cost < best) {
                best = cost;
                bestS = s;
            }
        }
        // Fewer than two crossings in the window leave no split to try.
        if (bestS >= hi) {
            starts.push_back(-1);
            continue;
        }
        // Phase runs on across the handover: the straddling period holds
        // (b - a) / pa + (c - b) / pb = 1 of a turn.
        const double ta = c[bestS - 1];
        const double tb = c[bestS];
        // With ta = 0, tb = 11, pa = 10 and pb = 12 this gives b = 5: half a turn of each tone.
        double b = (1.0 - tb / pb + ta / pa) / (1.0 / pa - 1.0 / pb);
        b = std::min(std::max(b, ta), tb);
        starts.push_back(b);
    }
    return starts;
}

std::vector<float> readS16File(const char* path) {
    std::vector<float> x;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return x;
    std::int16_t buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, sizeof buf[0], 4096, f)) > 0)
        for (std::size_t i = 0; i < n; ++i) x.push_back(static_cast<float>(buf[i]) / 32768.0f);
    std::fclose(f);
    return x;
}

}  // namespace zel
