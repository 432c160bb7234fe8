// An audio device the console host's sound output plays through: it opens
// paused; once started it renders silence (and bells) until the program
// hands it the player. Closing it (destroying it) silences it.
#pragma once

namespace zel {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void start() = 0;
};

}  // namespace zel
