// The console host's sound output for the session: it plays what the
// programs queue in the console memory. Until a device plays, the program
// keeps the player's time itself (PlayerOnClock), so sound keeps its time
// from the first moment with nothing running here. The audio device is
// opened on a thread of its own (finding one can take a tenth of a second,
// which the picture does not wait for); once open, the host tells the
// program (kPlayerDeviceReady, woken on the words it waits on), which
// hands over the player at its next look, and from then the device's
// callback runs it on the sample clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "host/audio/audio_device.h"

namespace zel {

struct ConsoleMemory;
struct SoundShared;

// Looks for an audio device and opens it paused; null when there is none.
using AudioDeviceOpener =
    std::function<std::unique_ptr<AudioDevice>(SoundShared& shared, const std::atomic<std::uint32_t>* bells)>;

class AudioOutput {
public:
    // open runs on the output's own thread.
    AudioOutput(ConsoleMemory& memory, AudioDeviceOpener open);
    // Silences the output; the bell falls back to the display's.
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Waits until the search for an audio device has ended; true when one
    // was opened.
    bool waitForDevice();

private:
    void openDevice(const AudioDeviceOpener& open);

    ConsoleMemory& memory_;
    std::unique_ptr<AudioDevice> device_;
    std::atomic<bool> stopping_{false};
    std::thread opener_;
};

}  // namespace zel
