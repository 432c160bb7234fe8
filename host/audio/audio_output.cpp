#include "host/audio/audio_output.h"

#include "console/console_memory.h"
#include "link/futex.h"

namespace zel {

AudioOutput::AudioOutput(ConsoleMemory& memory, AudioDeviceOpener open) : memory_(memory) {
    opener_ = std::thread([this, open = std::move(open)] { openDevice(open); });
}

AudioOutput::~AudioOutput() {
    stopping_.store(true);
    if (opener_.joinable()) opener_.join();
    memory_.sound.audible.store(false, std::memory_order_release);
    device_.reset();
}

bool AudioOutput::waitForDevice() {
    if (opener_.joinable()) opener_.join();
    return device_ != nullptr;
}

void AudioOutput::openDevice(const AudioDeviceOpener& open) {
    auto device = open(memory_.sound, &memory_.bellCount);
    if (!device || stopping_.load()) return;
    device->start();
    device_ = std::move(device);
    memory_.sound.audible.store(true, std::memory_order_release);
    // The program hands the player over at its next look; one asleep is
    // woken for it, whether it sleeps in a sound wait or waits for a key.
    std::uint32_t clock = kPlayerOnProgramClock;
    memory_.sound.playerClock.compare_exchange_strong(clock, kPlayerDeviceReady, std::memory_order_acq_rel);
    futexWakeAll(memory_.sound.playerClock);
    futexWakeAll(memory_.pressCount);
}

}  // namespace zel
