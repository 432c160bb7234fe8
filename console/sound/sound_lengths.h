// How long notes and tones last, in the notation's units and in sound ticks.
#pragma once

#include "console/sound/music_state.h"

namespace zel {

inline constexpr int kMaxSoundTicks = 65535;

// A part of d units lasts d + floor(d / 2) sound ticks, at most 65535.
int unitsToSoundTicks(int units);

// A note of the default length at the tempo: floor(96000 / (tempo * length)).
int noteUnits(int tempo, int length);

// The tone and the silence after it, in units; silence 0 means none.
struct NoteParts {
    int toneUnits = 0;
    int silenceUnits = 0;
};
NoteParts noteParts(int units, Articulation articulation);

// playTone: t clock ticks become d + floor(d / 2) sound ticks with
// d = t * 22 rounded half to even; at least 1, at most 65535.
int toneSoundTicks(double clockTicks);

}  // namespace zel
