// Loading the SDL module (sdl_module.h) from the folder of the console
// host's own executable, never from the current folder or a search path.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "base/expected.h"
#include "host/audio/audio_output.h"
#include "host/window/sdl_module.h"

namespace zel {

class LoadedSdlModule {
public:
    // The module loaded, or the reason it cannot be.
    static Expected<std::unique_ptr<LoadedSdlModule>> load();
    // Ends SDL and unloads the module (and SDL with it). Whatever was made
    // through it must be gone by then.
    ~LoadedSdlModule();
    LoadedSdlModule(const LoadedSdlModule&) = delete;
    LoadedSdlModule& operator=(const LoadedSdlModule&) = delete;

    const SdlModule& api() const { return *api_; }

private:
    LoadedSdlModule(void* handle, const SdlModule* api) : handle_(handle), api_(api) {}

    void* handle_;
    const SdlModule* api_;
};

// Looks for an audio device in a process of its own (audio_look.h). Where
// there is one, loads the module, opens the device through it and returns
// it, holding the module until the device is closed. For a host that uses
// SDL for nothing else (in a terminal), on the sound output's thread.
std::unique_ptr<AudioDevice> openAudioDeviceThroughModule(SoundShared& shared, const std::atomic<std::uint32_t>* bells,
                                                          const AudioDeviceLinks& links);

}  // namespace zel
