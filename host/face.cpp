#include "host/face.h"

#include <unistd.h>

#include <cstdlib>

#include "host/terminal/locale_charset.h"
#include "host/terminal/terminal_display.h"
#include "host/window/audio_look.h"
#include "host/window/sdl_module_loader.h"

namespace zel {
namespace {

// In a terminal the sound output's thread loads the SDL module itself, and
// unloads it again when its device goes.
class TerminalFace : public Face {
public:
    explicit TerminalFace(TerminalCharset charset) : display_(charset) {}
    Display& display() override { return display_; }
    AudioDeviceOpener audioOpener() override { return openAudioDeviceThroughModule; }

private:
    TerminalDisplay display_;
};

// In a window SDL is there already, and its hints are set on the session's
// thread.
class WindowFace : public Face {
public:
    WindowFace(std::unique_ptr<LoadedSdlModule> sdl, bool fullScreen)
        : sdl_(std::move(sdl)), display_(sdl_->api().windowDisplay(fullScreen)) {}
    Display& display() override { return *display_; }
    AudioDeviceOpener audioOpener() override {
        sdl_->api().prepareAudio();
        return [api = &sdl_->api()](SoundShared& shared, const std::atomic<std::uint32_t>* bells,
                                    const AudioDeviceLinks& links) -> std::unique_ptr<AudioDevice> {
            if (!audioDeviceThere(links.stopFd)) return nullptr;
            return api->openAudioDevice(shared, bells, links.lostFd);
        };
    }
    void keepForLeftBehindAudio() override { (void)sdl_.release(); }

private:
    std::unique_ptr<LoadedSdlModule> sdl_;  // declared first: goes last
    std::unique_ptr<Display> display_;
};

// Where the window display can open: a display server is named.
bool desktopThere() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0') return true;
    }
    return false;
}

}  // namespace

Expected<std::unique_ptr<Face>> chooseFace(bool fullScreen) {
    // The terminal takes the character set of the user's locale: UTF-8, or
    // ASCII alone (a C locale, a login that forwarded none).
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
        return std::unique_ptr<Face>(std::make_unique<TerminalFace>(charsetOfLocale()));
    if (!desktopThere()) return Failure{"needs a terminal or a display"};
    auto loaded = LoadedSdlModule::load();
    if (!loaded) return Failure{"needs a terminal or a display (" + loaded.failure().reason + ")"};
    return std::unique_ptr<Face>(std::make_unique<WindowFace>(std::move(*loaded), fullScreen));
}

}  // namespace zel
