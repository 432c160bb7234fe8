// The tune notation of playTune, read from left to right:
//   MB MF   mode background / foreground
//   ML MN MS articulation legato / normal / staccato
//   T n     tempo 32..255          L n  default length 1..64
//   O n     octave 0..6            N n  note number 1..84
//   A..G    a note of the current octave; "#" or "+" after it raises it a
//           semitone, "-" lowers it (E#, B#, C- and F- do not exist)
// Numbers have one to five digits. Blanks and tabs are skipped before every
// letter, accidental and number (not between the digits of a number); small
// letters count as capitals. Anything else is "Illegal function call".
#pragma once

#include <functional>
#include <string_view>

#include "console/sound/music_state.h"

namespace zel {

// One part of a note: a tone of a frequency in whole Hz, or a silence
// (frequency 0), lasting a number of sound ticks.
struct NotePart {
    int frequency = 0;
    int ticks = 0;
    bool operator==(const NotePart&) const = default;
};

// Reads the text, updating the settings as it goes and handing each note
// part to emit in order. On bad notation it throws ProgramError "Illegal
// function call" after emitting the notes before the fault.
void readTune(std::string_view text, MusicState& state, const std::function<void(NotePart)>& emit);

}  // namespace zel
