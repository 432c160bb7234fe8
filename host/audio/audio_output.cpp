#include "host/audio/audio_output.h"

#include "console/console_memory.h"
#include "host/audio/audio_silent_clock.h"

namespace zel {

AudioOutput::AudioOutput(ConsoleMemory& memory, AudioDeviceOpener open)
    : memory_(memory), silent_(std::make_unique<SilentSoundClock>(memory.sound)) {
    opener_ = std::thread([this, open = std::move(open)] { openDevice(open); });
}

AudioOutput::~AudioOutput() {
    stopping_.store(true);
    if (opener_.joinable()) opener_.join();
    memory_.sound.audible.store(false, std::memory_order_release);
    device_.reset();
    silent_.reset();
}

bool AudioOutput::waitForDevice() {
    if (opener_.joinable()) opener_.join();
    return device_ != nullptr;
}

void AudioOutput::openDevice(const AudioDeviceOpener& open) {
    auto device = open(memory_.sound, &memory_.bellCount);
    if (!device || stopping_.load()) return;
    // The clock passes the boundaries due and stops; the device carries on
    // from there.
    silent_.reset();
    device->start();
    device_ = std::move(device);
    memory_.sound.audible.store(true, std::memory_order_release);
}

}  // namespace zel
