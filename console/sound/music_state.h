// The music settings a program's tunes leave behind for its next tunes and
// tones: tempo, default note length, octave, articulation and mode.
#pragma once

namespace zel {

enum class Articulation { Normal, Legato, Staccato };

// Foreground calls wait for the player (see SoundWaits); background calls
// only wait for room in the queue.
enum class PlayMode { Foreground, Background };

struct MusicState {
    int tempo = 120;  // quarter notes a minute, 32..255
    int length = 4;   // default note length, 1 (whole) .. 64
    int octave = 4;   // 0..6
    Articulation articulation = Articulation::Normal;
    PlayMode mode = PlayMode::Foreground;

    bool operator==(const MusicState&) const = default;
};

}  // namespace zel
