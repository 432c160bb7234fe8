// An audio device the console host's sound output plays through: it opens
// paused; once started it renders silence (and bells) until the program
// hands it the player. Closing it (destroying it) silences it.
#pragma once

#include <cstdint>

namespace zel {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void start() = 0;
    // When the device last asked for a buffer (the monotonic clock), 0
    // before the first; -1 where it cannot say. One that asks for none for
    // a while has gone, whether or not it said so.
    virtual std::int64_t lastAskedNs() const { return -1; }
    // From now on its callback touches nothing of the console's and plays
    // silence; returns once a callback under way has ended (which never
    // waits). Closing may then take as long as the server makes it.
    virtual void detach() {}
};

}  // namespace zel
