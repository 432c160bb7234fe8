#include "sdl_module.h"

#include "audio_sdl_device.h"
#include "window_display.h"

namespace {

std::unique_ptr<zel::Display> windowDisplay() { return std::make_unique<zel::WindowDisplay>(); }

std::unique_ptr<zel::AudioDevice> openAudioDevice(zel::SoundShared& shared, const std::atomic<std::uint32_t>* bells) {
    return zel::SdlAudioDevice::open(shared, bells);
}

constexpr zel::SdlModule kModule{&windowDisplay, &zel::SdlAudioDevice::prepare, &openAudioDevice};

}  // namespace

extern "C" const zel::SdlModule* zel_sdl_module() { return &kModule; }
