#include "audio_output.h"

#include <memory>

#include "audio_silent_clock.h"
#include "audio_sdl_device.h"
#include "console_memory.h"

namespace zel {
namespace {

// The host's one sound output for the session: the audio device, or the
// silent clock where there is none.
struct AudioOutput {
    ConsoleMemory* memory = nullptr;
    std::unique_ptr<SdlAudioDevice> device;
    std::unique_ptr<SilentSoundClock> silent;
};
AudioOutput output;

}  // namespace

void startAudioOutput(ConsoleMemory& memory) {
    stopAudioOutput();
    output.memory = &memory;
    output.device = SdlAudioDevice::open(memory.sound, &memory.bellCount);
    if (!output.device) output.silent = std::make_unique<SilentSoundClock>(memory.sound);
    memory.sound.audible.store(output.device != nullptr, std::memory_order_release);
}

void stopAudioOutput() {
    if (output.memory) output.memory->sound.audible.store(false, std::memory_order_release);
    output.device.reset();
    output.silent.reset();
    output.memory = nullptr;
}

}  // namespace zel
