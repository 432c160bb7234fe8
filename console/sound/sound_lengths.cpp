/*
 * Works out lengths in whole units first, then turns units into sound ticks at one and a half
 * each, rounded down and capped.
 */
#include "console/sound/sound_lengths.h"

#include <algorithm>
#include <cmath>

namespace zel {
namespace {

double roundHalfEven(double x) {
    const double down = std::floor(x);
    const double frac = x - down;
    if (frac > 0.5) return down + 1;
    if (frac < 0.5) return down;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1;
}

}  // namespace

int unitsToSoundTicks(int units) { return std::min(kMaxSoundTicks, units + units / 2); }

// Tempo 120 and length 4 give 200; both must be non-zero.
int noteUnits(int tempo, int length) { return 96000 / (tempo * length); }

NoteParts noteParts(int units, Articulation articulation) {
    switch (articulation) {
        case Articulation::Legato: return {units, 0};
        case Articulation::Staccato: return {std::max(1, 3 * units / 4), units / 4};
        case Articulation::Normal: break;
    }
    // Each part is rounded down by itself, so the sum can fall short: 5 units give a tone of 4 and
    // no silence.
    return {std::max(1, 7 * units / 8), units / 8};
}

int toneSoundTicks(double clockTicks) {
    // Beyond this d the result is capped anyway; clamping first keeps the
    // conversion to int in range.
    const double d = std::min(roundHalfEven(clockTicks * 22.0), static_cast<double>(kMaxSoundTicks));
    const int units = static_cast<int>(d);
    return std::clamp(units + units / 2, 1, kMaxSoundTicks);
}

}  // namespace zel
