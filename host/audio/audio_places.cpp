/*
 * Judges cheaply whether a look for an audio device could find anything. audioDeviceCouldAnswer
 * goes through one check per sound system and stops at the first yes. The checks reach the
 * environment, paths and folders only through the functions in AudioPlaces, which
 * systemAudioPlaces fills with the real calls. A yes is no promise, since a path can exist with
 * nothing answering behind it.
 */
#include "host/audio/audio_places.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace zel {
namespace {

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// pcmC0D0p: card 0, device 0, playback.
bool alsaPlayback(const AudioPlaces& p) {
    // The last letter gives the direction: pcmC0D0p counts, while the capture device pcmC0D0c does
    // not.
    for (const std::string& name : p.names("/dev/snd"))
        if (startsWith(name, "pcmC") && name.size() > 4 && name.back() == 'p') return true;
    return false;
}

bool alsaConfigured(const AudioPlaces& p) {
    if (!p.env("ALSA_CONFIG_PATH").empty() || p.exists("/etc/asound.conf")) return true;
    const std::string home = p.env("HOME");
    return !home.empty() && p.exists(home + "/.asoundrc");
}

bool pulseServer(const AudioPlaces& p) {
    if (!p.env("PULSE_SERVER").empty()) return true;
    const std::string own = p.env("PULSE_RUNTIME_PATH");
    if (!own.empty() && p.exists(own + "/native")) return true;
    const std::string runtime = p.env("XDG_RUNTIME_DIR");
    if (!runtime.empty() && p.exists(runtime + "/pulse/native")) return true;
    if (runtime.empty()) {
        // Without a runtime folder the client looks in ~/.config/pulse/MACHINE-runtime.
        const std::string config = p.env("HOME") + "/.config/pulse";
        // The machine part of the folder name is not known here, so each entry ending in -runtime
        // is tried.
        for (const std::string& name : p.names(config)) {
            if (!name.ends_with("-runtime")) continue;
            std::string socket = config;
            socket.append("/").append(name).append("/native");
            if (p.exists(socket)) return true;
        }
    }
    return p.exists("/run/pulse/native");  // a server for the whole system
}

bool pipewireServer(const AudioPlaces& p) {
    if (!p.env("PIPEWIRE_REMOTE").empty()) return true;
    for (const char* folder : {"PIPEWIRE_RUNTIME_DIR", "XDG_RUNTIME_DIR"}) {
        const std::string dir = p.env(folder);
        // Without the test for empty, an unset variable would turn the path into /pipewire-0 in
        // the root folder.
        if (!dir.empty() && p.exists(dir + "/pipewire-0")) return true;
    }
    return false;
}

// jackd's files: /dev/shm/jack-UID (JACK 1), /dev/shm/jack_SERVER_UID_0 (JACK 2).
bool jackServer(const AudioPlaces& p) {
    const std::string uid = std::to_string(p.uid);
    for (const std::string& name : p.names("/dev/shm")) {
        if (name == "jack-" + uid) return true;
        // The underscores on both sides keep a uid from matching part of a longer one: for uid
        // 100, jack_default_100_0 matches and jack_default_1000_0 does not.
        if (startsWith(name, "jack_") && name.find("_" + uid + "_") != std::string::npos) return true;
    }
    return false;
}

bool sndioServer(const AudioPlaces& p) { return !p.env("AUDIODEVICE").empty() || p.exists("/tmp/sndio"); }

bool ossDevice(const AudioPlaces& p) {
    return !p.env("AUDIODEV").empty() || !p.env("SDL_PATH_DSP").empty() || p.exists("/dev/dsp") ||
           p.exists("/dev/sound/dsp");
}

}  // namespace

AudioPlaces systemAudioPlaces() {
    AudioPlaces p;
    p.env = [](const char* name) {
        const char* v = std::getenv(name);
        // A std::string cannot be built from the null that getenv returns for an unset variable;
        // unset and empty therefore look the same to the checks.
        return std::string(v != nullptr ? v : "");
    };
    p.exists = [](const std::string& path) {
        struct stat st {};
        // lstat does not follow a link at the end of the path, so even a dangling link counts as
        // existing.
        return lstat(path.c_str(), &st) == 0;
    };
    p.names = [](const std::string& folder) {
        std::vector<std::string> out;
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr) return out;
        while (const dirent* e = readdir(dir)) out.emplace_back(e->d_name);
        closedir(dir);
        return out;
    };
    p.uid = getuid();
    return p;
}

bool audioDeviceCouldAnswer(const AudioPlaces& p) {
    if (!p.env("SDL_AUDIODRIVER").empty()) return true;
    return alsaPlayback(p) || alsaConfigured(p) || pulseServer(p) || pipewireServer(p) || jackServer(p) ||
           sndioServer(p) || ossDevice(p);
}

}  // namespace zel
