// An audio device the console host's sound output plays through: it opens
// paused and, on start(), takes over the player from the silent clock.
// Closing it (destroying it) silences it.
#pragma once

namespace zel {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void start() = 0;
};

}  // namespace zel
