// The loudspeaker as a program sees it: the music settings of the running
// program, and the tunes and tones it queues for the player.
#pragma once

#include <string_view>

namespace zel {

class Platform;

class Speaker {
public:
    explicit Speaker(Platform& platform) : platform_(platform) {}

    void playTune(std::string_view tune);
    void playTone(double frequencyHz, double durationTicks);
    // Yes while the player is sounding or has entries queued.
    bool playing() const;
    // Returns when the player has fallen silent.
    void waitUntilSilent();
    // Empties the queue and silences the speaker at once.
    void stopAll();

private:
    Platform& platform_;
};

}  // namespace zel
