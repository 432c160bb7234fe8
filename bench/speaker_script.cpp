/*
 * Plays a fixed sequence of sounds and judges a recording of it. playSpeakerScript makes the
 * sounds, speakerScriptTones states the same sequence as expected tones, and measureSpeakerScript
 * pairs the bursts it finds with that list by position, so the order must agree in all three. The
 * figures then go to withinLimits for the verdict and to printSpeakerFigures for the report.
 */
#include "bench/speaker_script.h"

#include <algorithm>
#include <cmath>

#include "console/platform.h"
#include "console/sound/pitch.h"
#include "console/sound/sound_clock.h"
#include "console/sound/sound_lengths.h"
#include "console/speaker.h"

namespace zel {
namespace {

constexpr const char* kResetTune = "MBT255MLL64O5CC#DD#EFF#GG#AA#B";
constexpr const char* kCorrectTune = "L64T200N70";
// Listed frequencies of the reset tune's twelve notes, C to B. They are not what is heard:
// speakerScriptTones passes each through sounding() before anything is compared.
constexpr double kResetHz[12] = {2093, 2218, 2350, 2489, 2637, 2794, 2960, 3136, 3323, 3520, 3730, 3951};

std::vector<int> sirenHz() {
    std::vector<int> hz;
    // 116 tones up, 360 to 1510 Hz, then the same 116 down. 1510 Hz therefore comes twice in a row
    // at the turn, a handover that measuredStarts reports as -1.
    for (int f = 350; f <= 1500; f += 10) hz.push_back(f + 10);
    for (int f = 1500; f >= 350; f -= 10) hz.push_back(f + 10);
    return hz;
}

// The speaker divides a fixed clock by a whole number, so a tone sounds slightly off the frequency
// asked for: 3520 Hz uses divisor 338 and comes out at 1193182 / 338 = 3530.1 Hz.
double sounding(double hz) { return soundingHz(speakerDivisor(hz)); }

void pause(Platform& platform) {
    platform.sleepUntil(platform.nowNs() + static_cast<std::int64_t>(kPauseSeconds * 1e9));
}

}  // namespace

// Each sound is waited out before the pause begins, so the recording has real silence between
// sounds for findBursts to split at. A sound added, dropped or moved here also changes
// speakerScriptTones and the burst numbers used in measureSpeakerScript.
void playSpeakerScript(Speaker& speaker, Platform& platform) {
    pause(platform);
    speaker.playTune(kCorrectTune);
    speaker.waitUntilSilent();
    pause(platform);
    speaker.playTune(kResetTune);
    speaker.waitUntilSilent();
    pause(platform);
    // The same tune as before, now expected to last 10 ticks instead of 9: it sets only length and
    // tempo itself, so what the reset tune set besides carries over into it.
    speaker.playTune(kCorrectTune);
    speaker.waitUntilSilent();
    pause(platform);
    speaker.playTone(90, 20);
    speaker.waitUntilSilent();
    pause(platform);
    speaker.playTone(3520, 20);
    speaker.waitUntilSilent();
    pause(platform);
    for (int hz : sirenHz()) speaker.playTone(hz, 1);
    speaker.waitUntilSilent();
    pause(platform);
}

// Lengths are in sound ticks, while playTone takes clock ticks. One clock tick is 33 sound ticks,
// so 20 become 660 and the siren's 232 tones make 7656 in all.
std::vector<std::vector<ExpectedTone>> speakerScriptTones() {
    std::vector<std::vector<ExpectedTone>> bursts;
    bursts.push_back({{sounding(3520), 9}});
    std::vector<ExpectedTone> reset;
    for (double hz : kResetHz) reset.push_back({sounding(hz), 7});
    bursts.push_back(reset);
    bursts.push_back({{sounding(3520), 10}});
    bursts.push_back({{sounding(90), 660}});
    bursts.push_back({{sounding(3520), 660}});
    std::vector<ExpectedTone> siren;
    for (int hz : sirenHz()) siren.push_back({sounding(hz), 33});
    bursts.push_back(siren);
    return bursts;
}

bool SpeakerFigures::withinLimits() const {
    const double tickMs = kSoundTickSeconds * 1000;
    // The complete flag comes first, since without it the other figures are still at their
    // defaults. Lengths and entry starts may be off by less than one sound tick, about 1.7 ms. The
    // 90 Hz tone's frequency and the shortest and longest reset tone are reported but not judged.
    return complete && std::fabs(correctBeforeMs - 9 * tickMs) < tickMs &&
           std::fabs(correctAfterMs - 10 * tickMs) < tickMs && std::fabs(resetTuneMs - 84 * tickMs) < tickMs &&
           worstStartErrorMs() < tickMs && std::fabs(sirenErrorPercent) < 0.5 && std::fabs(correctHz - 3530.1) < 2 &&
           std::fabs(tone3520Hz - 3530.1) < 1 &&
           std::fabs(tone90Seconds - 660 * kSoundTickSeconds) < kSoundTickSeconds && resetWorstHzError < 5;
}

SpeakerFigures measureSpeakerScript(const std::vector<float>& samples, double rate) {
    SpeakerFigures f;
    const double spt = rate * kSoundTickSeconds;  // samples per sound tick
    // The fade-in reaches half level this many samples after the start.
    const double fadeHalf = std::floor(rate / 1000.0 / 2.0) - 1.0;
    // The level is half of a 0.25 peak, and 5 ms of quiet (240 samples at 48 kHz) ends a burst,
    // far less than the 300 ms pauses.
    const auto bursts = findBursts(samples, 0.5f * 0.25f, static_cast<std::size_t>(rate * 0.005));
    const auto expected = speakerScriptTones();
    // Everything below indexes bursts by script position, so any other count ends the measurement
    // with complete still false.
    if (bursts.size() != expected.size()) return f;
    f.complete = true;
    const auto ms = [&](const Burst& b) { return (b.end - b.start) / rate * 1000.0; };
    const auto crossings = risingCrossings(samples, 0, static_cast<double>(samples.size()));

    f.correctBeforeMs = ms(bursts[0]);
    f.correctAfterMs = ms(bursts[2]);
    // One tick is left off each end, which keeps the fades out of the frequency.
    f.correctHz = crossingFrequency(crossings, bursts[2].start + spt, bursts[2].end - spt, rate);
    f.resetTuneMs = ms(bursts[1]);
    f.tone90Seconds = ms(bursts[3]) / 1000.0;
    f.tone90Hz = crossingFrequency(crossings, bursts[3].start + spt, bursts[3].end - spt, rate);
    f.tone3520Hz = crossingFrequency(crossings, bursts[4].start + spt, bursts[4].end - spt, rate);
    f.sirenSeconds = ms(bursts[5]) / 1000.0;
    f.sirenErrorPercent = (f.sirenSeconds / (7656 * kSoundTickSeconds) - 1.0) * 100.0;

    // Only the reset tune and the siren hold more than one tone, so only they have handovers to
    // time.
    for (std::size_t b : {std::size_t{1}, std::size_t{5}}) {
        const auto& tones = expected[b];
        // A burst is first seen at half level, so the true start lies fadeHalf samples earlier: 23
        // at 48 kHz.
        const double first = bursts[b].start - fadeHalf;
        const auto starts = measuredStarts(crossings, tones, first, spt, rate);
        double ideal = first;
        for (std::size_t i = 0; i < tones.size(); ++i) {
            if (i > 0) ideal += tones[i - 1].ticks * spt;
            // Entry 0 is the reference itself, and a negative start was not measurable. At most 11
            // + 230 = 241 starts are counted.
            if (i == 0 || starts[i] < 0) continue;
            double& worst = b == 1 ? f.resetWorstStartMs : f.sirenWorstStartMs;
            worst = std::max(worst, std::fabs(starts[i] - ideal) / rate * 1000.0);
            ++f.startsMeasured;
        }
        if (b != 1) continue;
        // Starts high because the default of 0 would win every std::min.
        f.resetToneMinMs = 1e9;
        for (std::size_t i = 0; i < tones.size(); ++i) {
            const double from = i == 0 ? first : starts[i];
            // The last tone has no successor to end it, so its end is the burst's, taken back by
            // the same half-level offset.
            const double to = i + 1 < tones.size() ? starts[i + 1] : bursts[b].end - fadeHalf;
            const double len = (to - from) / rate * 1000.0;
            f.resetToneMinMs = std::min(f.resetToneMinMs, len);
            f.resetToneMaxMs = std::max(f.resetToneMaxMs, len);
            // Inner part of the tone only: a period off each end.
            const double hz = crossingFrequency(crossings, from + rate / tones[i].hz, to - rate / tones[i].hz, rate);
            f.resetHz.push_back(hz);
            f.resetWorstHzError = std::max(f.resetWorstHzError, std::fabs(hz - tones[i].hz));
        }
    }
    return f;
}

// The tick counts in these texts are written out by hand and have to follow speakerScriptTones and
// withinLimits when the script changes.
void printSpeakerFigures(const SpeakerFigures& f, std::FILE* out) {
    if (!f.complete) {
        std::fprintf(out, "the recording does not hold the six bursts of sound expected\n");
        return;
    }
    const double tickMs = kSoundTickSeconds * 1000;
    std::fprintf(out, "sound tick                      %.3f ms\n", tickMs);
    std::fprintf(out, "L64T200N70 before the reset tune %.1f ms (9 ticks: %.1f ms)\n", f.correctBeforeMs, 9 * tickMs);
    std::fprintf(out, "reset tune                      %.1f ms in all (84 ticks: %.1f ms)\n", f.resetTuneMs,
                 84 * tickMs);
    std::fprintf(out, "  each tone                     %.2f .. %.2f ms (7 ticks: %.2f ms)\n", f.resetToneMinMs,
                 f.resetToneMaxMs, 7 * tickMs);
    std::fprintf(out, "  listed                        ");
    for (double hz : kResetHz) std::fprintf(out, " %.0f", hz);
    std::fprintf(out, " Hz\n  sounding (measured)           ");
    for (double hz : f.resetHz) std::fprintf(out, " %.0f", hz);
    std::fprintf(out, " Hz\n  worst off 1193182/divisor      %.2f Hz\n", f.resetWorstHzError);
    std::fprintf(out, "L64T200N70 after the reset tune  %.1f ms (10 ticks: %.1f ms), %.1f Hz\n", f.correctAfterMs,
                 10 * tickMs, f.correctHz);
    std::fprintf(out, "3520 Hz for 20 clock ticks      sounds at %.2f Hz (1193182/338 = %.2f Hz)\n", f.tone3520Hz,
                 1193182.0 / 338);
    std::fprintf(out, "90 Hz for 20 clock ticks        %.4f s (660 ticks: %.4f s), %.3f Hz\n", f.tone90Seconds,
                 660 * kSoundTickSeconds, f.tone90Hz);
    std::fprintf(out, "siren of 232 one-tick tones     %.4f s (7656 ticks: %.4f s), %+.3f %%\n", f.sirenSeconds,
                 7656 * kSoundTickSeconds, f.sirenErrorPercent);
    std::fprintf(out, "entry starts against the ideal  worst %.3f ms in the reset tune, %.3f ms in the siren\n",
                 f.resetWorstStartMs, f.sirenWorstStartMs);
    std::fprintf(out, "                                (%d handovers; limit one tick, %.3f ms)\n", f.startsMeasured,
                 tickMs);
    std::fprintf(out, "%s\n", f.withinLimits() ? "all within limits" : "OUT OF LIMITS");
}

}  // namespace zel
