// The console host's sound output for the session: it plays what the
// programs queue in the console memory. It starts at once on the silent
// clock, so that sound keeps its time from the first moment; the audio
// device is opened on a thread of its own (finding one can take a tenth of
// a second, which the first picture does not wait for) and, once open,
// takes over from the clock at a sound-tick boundary, carrying on with the
// sounding entry where the clock left it.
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
class SilentSoundClock;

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
    std::unique_ptr<SilentSoundClock> silent_;
    std::unique_ptr<AudioDevice> device_;
    std::atomic<bool> stopping_{false};
    std::thread opener_;
};

}  // namespace zel
