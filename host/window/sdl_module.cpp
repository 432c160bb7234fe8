#include "host/window/sdl_module.h"

#include <SDL.h>

#include "host/audio/audio_sdl_device.h"
#include "host/window/window_display.h"

namespace {

std::unique_ptr<zel::Display> windowDisplay(bool fullScreen) {
    return std::make_unique<zel::WindowDisplay>(fullScreen);
}

// What SDL keeps for the calling thread (the text of its last error) is
// freed before the output's thread ends.
std::unique_ptr<zel::AudioDevice> openAudioDevice(zel::SoundShared& shared, const std::atomic<std::uint32_t>* bells,
                                                  int lostFd) {
    auto device = zel::SdlAudioDevice::open(shared, bells, lostFd);
    zel::SdlAudioDevice::releaseThreadState();
    return device;
}

void shutDown() { SDL_Quit(); }

constexpr zel::SdlModule kModule{&windowDisplay, &zel::SdlAudioDevice::prepare, &openAudioDevice, &shutDown};

}  // namespace

extern "C" const zel::SdlModule* zel_sdl_module() { return &kModule; }
