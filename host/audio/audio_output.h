// The console host's sound output for the session: it plays what the
// programs queue in the console memory. Until a device plays, the program
// keeps the player's time itself (PlayerOnClock), so sound keeps its time
// from the first moment with nothing running here. The audio device is
// looked for and opened on a thread of its own (finding one can take a
// tenth of a second, which the picture does not wait for); once open, the
// host tells the program (kPlayerDeviceReady, woken on the words it waits
// on), which hands over the player at its next look, and from then the
// device's callback runs it on the sample clock.
//
// Sound comes and goes with the desktop: a device that goes away (its
// sound server killed or ended) is closed on the same thread, the player
// handed back to the program's clock where it stood and the bell left to
// the display again; lookAgain, from the host's loop when a sound is due
// and none plays, looks once more, so that a server that starts after the
// game, or comes back, is heard from then on. Idle, the thread sleeps with
// no time limit and costs nothing.
//
// Nothing here waits on the outside without a time limit: the look is
// ended at once when the session ends (its process killed), and the end
// waits at most kEndWaitNs for a device that will not close, then leaves
// it to the process's exit.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "host/audio/audio_device.h"

namespace zel {

struct ConsoleMemory;
struct SoundShared;

// What the output gives the look: stopFd becomes readable when the look is
// to end at once (the session ends); the device writes lostFd (an eventfd)
// once when it has gone.
struct AudioDeviceLinks {
    int stopFd = -1;
    int lostFd = -1;
};

// Looks for an audio device and opens it paused; null when there is none.
using AudioDeviceOpener = std::function<std::unique_ptr<AudioDevice>(
    SoundShared& shared, const std::atomic<std::uint32_t>* bells, const AudioDeviceLinks& links)>;

class AudioOutput {
public:
    // The longest the end of the session waits for the output's thread.
    static constexpr std::int64_t kEndWaitNs = 300'000'000;
    // The least time from the start of one look to the next.
    static constexpr std::int64_t kLookAgainNs = 2'000'000'000;
    // A playing device that has asked for no buffer for this long, or for
    // none since it started, has gone (its callback runs every 10.7 ms; a
    // server just started may keep a new stream waiting for a second or
    // more), looked at every kQuietCheckMs.
    static constexpr std::int64_t kQuietNs = 3'000'000'000;
    static constexpr int kQuietCheckMs = 1000;
    // At a bell, a device that has played for kSettleNs and been silent
    // for kBellQuietNs is taken for gone at once, and the bell is the
    // display's.
    static constexpr std::int64_t kSettleNs = 2'000'000'000;
    static constexpr std::int64_t kBellQuietNs = 250'000'000;

    // The first look starts at once; open runs on the output's own thread.
    AudioOutput(ConsoleMemory& memory, AudioDeviceOpener open);
    // Ends the output (end()).
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Looks for a device again where none plays: at once, or kLookAgainNs
    // after the last look started (after the one that runs, should it find
    // nothing). Returns at once; true when a new look was asked for.
    bool lookAgain();
    // At a bell (from the host's loop): true where the playing device has
    // asked for nothing for kBellQuietNs, which is then closed as gone.
    bool goneQuiet();
    // Waits until the look that runs (if any) has ended; true when a
    // device plays.
    bool waitForDevice();
    // Silences the output, the bell falling back to the display's: the
    // look is ended at once, the device closed. False when the thread was
    // still in a device's opening or closing after kEndWaitNs and was left
    // there: whatever it may still use (the SDL module) must stay loaded.
    bool end();

    struct State;

private:
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace zel
