// Where the console host looks for an audio device: only where one of SDL's
// audio drivers could find one, on a machine described by a table.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/audio/audio_places.h"

namespace zel {
namespace {

// Runs audioDeviceCouldAnswer over a table of machines, each with its own environment, set of
// paths and expected answer. placesOf turns a row into the callbacks and user id that the function
// asks, so the row stands in for the real system. The callbacks hold a reference to their row,
// which must therefore outlive the AudioPlaces made from it.
struct Machine {
    const char* what;
    std::map<std::string, std::string> env;
    std::set<std::string> paths;  // folders list the names of the paths in them
    bool answers;
};

AudioPlaces placesOf(const Machine& m) {
    AudioPlaces p;
    // An unset variable reads as an empty string, so unset and set to nothing look the same here.
    p.env = [&m](const char* name) {
        const auto it = m.env.find(name);
        return it == m.env.end() ? std::string() : it->second;
    };
    p.exists = [&m](const std::string& path) {
        // Listing a path makes its parent folders exist too. The added slash keeps the match to
        // whole names: /run/user/1000/bus makes /run/user/1000 exist, but not /run/user/100.
        for (const std::string& q : m.paths)
            if (q == path || q.starts_with(path + "/")) return true;
        return false;
    };
    p.names = [&m](const std::string& folder) {
        std::set<std::string> out;
        for (const std::string& q : m.paths) {
            if (!q.starts_with(folder + "/")) continue;
            const std::string rest = q.substr(folder.size() + 1);
            // Only the first name below the folder is kept: for /dev/shm, the path
            // /dev/shm/jack-1000/default/jack_0 gives jack-1000. Without a further slash find
            // returns npos and the whole rest is the name. The set drops repeats.
            out.insert(rest.substr(0, rest.find('/')));
        }
        return std::vector<std::string>(out.begin(), out.end());
    };
    // The rows depend on this number: names with 1000 belong to this user, those with 1001 to
    // another.
    p.uid = 1000;
    return p;
}

TEST(AudioPlaces, TheLookIsMadeOnlyWhereADriverCouldAnswer) {
    const std::map<std::string, std::string> user = {{"HOME", "/home/pupil"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}};
    auto with = [&user](std::map<std::string, std::string> more) {
        // insert leaves existing keys alone, so a row's own value would win over the common one.
        more.insert(user.begin(), user.end());
        return more;
    };
    const Machine machines[] = {
        {"a server with nothing", user, {"/run/user/1000/bus", "/dev/shm/other", "/tmp/x"}, false},
        {"only the sequencer and timer of ALSA", user, {"/dev/snd/seq", "/dev/snd/timer", "/dev/snd/pcmC0D0c"}, false},
        {"a sound card", user, {"/dev/snd/controlC0", "/dev/snd/pcmC0D0p"}, true},
        {"a driver named", with({{"SDL_AUDIODRIVER", "disk"}}), {}, true},
        {"a PulseAudio server of the user's", user, {"/run/user/1000/pulse/native"}, true},
        {"a PulseAudio folder without its socket", user, {"/run/user/1000/pulse/pid"}, false},
        {"a PulseAudio server named", with({{"PULSE_SERVER", "tcp:10.0.0.1"}}), {}, true},
        {"PulseAudio's own runtime folder", with({{"PULSE_RUNTIME_PATH", "/tmp/p"}}), {"/tmp/p/native"}, true},
        {"PulseAudio for the whole system", user, {"/run/pulse/native"}, true},
        {"PulseAudio with no runtime folder",
         {{"HOME", "/home/pupil"}},
         {"/home/pupil/.config/pulse/0123abcd-runtime/native"},
         true},
        {"another user's PulseAudio", user, {"/run/user/1001/pulse/native"}, false},
        {"a PipeWire server", user, {"/run/user/1000/pipewire-0"}, true},
        {"a PipeWire server named", with({{"PIPEWIRE_REMOTE", "pipewire-1"}}), {}, true},
        {"JACK 2 of this user", user, {"/dev/shm/jack_default_1000_0"}, true},
        {"JACK 1 of this user", user, {"/dev/shm/jack-1000/default/jack_0"}, true},
        {"JACK of another user", user, {"/dev/shm/jack_default_1001_0", "/dev/shm/jack-1001"}, false},
        {"sndiod", user, {"/tmp/sndio/sock0"}, true},
        {"OSS", user, {"/dev/dsp"}, true},
        {"ALSA configured by the user", user, {"/home/pupil/.asoundrc"}, true},
        {"ALSA configured for the system", user, {"/etc/asound.conf"}, true},
    };
    for (const Machine& m : machines) EXPECT_EQ(audioDeviceCouldAnswer(placesOf(m)), m.answers) << m.what;
}

}  // namespace
}  // namespace zel
