// The sounds the speaker measurements play, in order, each followed by a
// pause, and the figures measured from a recording of them.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "bench/audio_analysis.h"

namespace zel {

class Speaker;
class Platform;

inline constexpr double kPauseSeconds = 0.3;

// Plays: "L64T200N70" (before the reset tune), the reset tune
// "MBT255MLL64O5CC#DD#EFF#GG#AA#B", "L64T200N70" again, 90 Hz for 20 clock
// ticks, 3520 Hz for 20 clock ticks, and the game's siren of 232 one-tick
// tones; each waits until silent and pauses.
void playSpeakerScript(Speaker& speaker, Platform& platform);

// What each burst of the script should hold.
std::vector<std::vector<ExpectedTone>> speakerScriptTones();

struct SpeakerFigures {
    bool complete = false;                          // every burst found
    double correctBeforeMs = 0;                     // 9 ticks: 15.4 ms
    double correctAfterMs = 0;                      // 10 ticks: 17.2 ms
    double correctHz = 0;                           // 3520 Hz sounds as 3530.1 Hz
    double resetTuneMs = 0;                         // 84 ticks: 144.2 ms
    double resetToneMinMs = 0, resetToneMaxMs = 0;  // each 7 ticks: 12.0 ms
    double resetWorstHzError = 0;                   // measured against 1193182 / divisor
    std::vector<double> resetHz;
    double tone90Seconds = 0;  // 660 ticks: 1.133 s
    double tone90Hz = 0;
    double tone3520Hz = 0;
    double sirenSeconds = 0;  // 7656 ticks: 13.141 s
    double sirenErrorPercent = 0;
    // Entry starts against the ideal, over every handover that can be seen
    // (two equal frequencies in a row cannot).
    double resetWorstStartMs = 0;
    double sirenWorstStartMs = 0;
    int startsMeasured = 0;
    double worstStartErrorMs() const {
        return resetWorstStartMs > sirenWorstStartMs ? resetWorstStartMs : sirenWorstStartMs;
    }

    bool withinLimits() const;
};

SpeakerFigures measureSpeakerScript(const std::vector<float>& samples, double rate);
void printSpeakerFigures(const SpeakerFigures& f, std::FILE* out);

}  // namespace zel
