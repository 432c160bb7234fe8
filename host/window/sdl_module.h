// The console host's parts that need SDL, the window and the audio device,
// are a module of their own (zel_sdl.so, beside zelconsole), loaded only
// when one is wanted: a session in a terminal starts without SDL and the
// many libraries under it, and unloads them again when no audio device is
// found. This is what the module offers.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "host/audio/audio_device.h"
#include "host/display.h"

namespace zel {

struct SoundShared;

struct SdlModule {
    // A window that opens full screen, or as a window.
    std::unique_ptr<Display> (*windowDisplay)(bool fullScreen);
    // On the thread that runs SDL's other parts, before openAudioDevice:
    // quiets the audio libraries' own messages and sets SDL's hints.
    void (*prepareAudio)();
    // Null when no audio device can be opened. The device writes lostFd
    // (an eventfd; -1: none) once when it has gone.
    std::unique_ptr<AudioDevice> (*openAudioDevice)(SoundShared& shared, const std::atomic<std::uint32_t>* bells,
                                                    int lostFd);
    // Before the module is unloaded, everything it made gone: SDL frees
    // what it keeps (its hints, its lists), which would leak otherwise.
    void (*shutDown)();
};

inline constexpr const char* kSdlModuleFile = "zel_sdl.so";
inline constexpr const char* kSdlModuleEntry = "zel_sdl_module";

}  // namespace zel

// The module's one entry point, looked up by name (kSdlModuleEntry).
extern "C" const zel::SdlModule* zel_sdl_module();
