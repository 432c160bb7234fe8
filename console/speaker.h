// The loudspeaker as a program sees it: the music settings of the running
// program, and the tunes and tones it queues for the player. The queue and
// the player's state live in the console memory (SoundShared); whoever owns
// the sound output drives the player.
//
// Waits sleep on the platform's clock until the sound-tick boundary where
// the awaited state is due, then look again.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/sound/music_state.h"
#include "console/sound/sound_entry.h"

namespace zel {

class Platform;
struct SoundShared;
struct SoundSnapshot;

class Speaker {
public:
    explicit Speaker(Platform& platform);
    // A program's end silences the speaker.
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    void playTune(std::string_view tune);
    void playTone(double frequencyHz, double durationTicks);
    // Yes while the player is sounding or has entries queued.
    bool playing() const;
    // Returns when the player has fallen silent.
    void waitUntilSilent();
    // Empties the queue and silences the speaker at once.
    void stopAll();

    const MusicState& musicState() const { return music_; }

private:
    void queue(SoundEntry entry);
    void waitWhileBusy();
    // Sleeps until ticksToGo(state) is 0; gives up when the player has not
    // moved for a while (no sound output is running).
    void waitFor(std::int64_t (*ticksToGo)(const SoundSnapshot&));

    Platform& platform_;
    SoundShared& sound_;
    MusicState music_;
};

}  // namespace zel
