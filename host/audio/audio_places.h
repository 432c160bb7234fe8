// Where an audio device could answer the look for one: SDL's audio
// drivers (PulseAudio, ALSA, sndio, JACK, PipeWire, OSS, and the disk and
// dummy drivers when named) each try only these, so where none is there the
// look would find nothing and is not made at all (no process started, no
// SDL, ALSA or PulseAudio library loaded).
//
//   SDL_AUDIODRIVER   names a driver
//   ALSA              a playback device /dev/snd/pcmC*D*p, or a
//                     configuration of its own ($ALSA_CONFIG_PATH,
//                     /etc/asound.conf, ~/.asoundrc) that may name others
//   PulseAudio        $PULSE_SERVER, or the server's socket: native in
//                     $PULSE_RUNTIME_PATH, $XDG_RUNTIME_DIR/pulse (without
//                     that, ~/.config/pulse/*-runtime), /run/pulse
//   PipeWire          $PIPEWIRE_REMOTE, or pipewire-0 in $PIPEWIRE_RUNTIME_DIR
//                     or $XDG_RUNTIME_DIR
//   JACK              a running server's files in /dev/shm for this user
//                     (SDL never starts one)
//   sndio             $AUDIODEVICE, or sndiod's sockets in /tmp/sndio
//   OSS               $AUDIODEV or $SDL_PATH_DSP, /dev/dsp, /dev/sound/dsp
//
// A sound server is never started for the look (PulseAudio's autospawn).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zel {

struct AudioPlaces {
    // The environment variable's value; empty when unset.
    std::function<std::string(const char* name)> env;
    // The path exists (a file, folder, socket or device).
    std::function<bool(const std::string& path)> exists;
    // The names in a folder (none when it cannot be read).
    std::function<std::vector<std::string>(const std::string& folder)> names;
    unsigned uid = 0;
};

// This process's environment and file system.
AudioPlaces systemAudioPlaces();

bool audioDeviceCouldAnswer(const AudioPlaces& places);

}  // namespace zel
