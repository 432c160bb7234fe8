#include "sdl_module.h"

#include <SDL.h>

#include "audio_sdl_device.h"
#include "window_display.h"

namespace {

std::unique_ptr<zel::Display> windowDisplay() { return std::make_unique<zel::WindowDisplay>(); }

struct OpenRequest {
    zel::SoundShared* shared;
    const std::atomic<std::uint32_t>* bells;
    std::unique_ptr<zel::AudioDevice> device;
};

// The search runs on a thread of SDL's own, so that what SDL keeps for the
// thread (the text of its last error) goes when the thread ends.
std::unique_ptr<zel::AudioDevice> openAudioDevice(zel::SoundShared& shared, const std::atomic<std::uint32_t>* bells) {
    OpenRequest request{&shared, bells, nullptr};
    SDL_Thread* thread = SDL_CreateThread(
        [](void* data) {
            auto* r = static_cast<OpenRequest*>(data);
            r->device = zel::SdlAudioDevice::open(*r->shared, r->bells);
            return 0;
        },
        "zel-audio-open", &request);
    if (thread == nullptr) return zel::SdlAudioDevice::open(shared, bells);
    SDL_WaitThread(thread, nullptr);
    return std::move(request.device);
}

void shutDown() { SDL_Quit(); }

constexpr zel::SdlModule kModule{&windowDisplay, &zel::SdlAudioDevice::prepare, &openAudioDevice, &shutDown};

}  // namespace

extern "C" const zel::SdlModule* zel_sdl_module() { return &kModule; }
