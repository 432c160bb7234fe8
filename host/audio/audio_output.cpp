#include "host/audio/audio_output.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "base/unique_fd.h"
#include "console/console_memory.h"
#include "console/sound/sound_clock.h"
#include "link/futex.h"
#include "link/monotonic_clock.h"

namespace zel {

// What the output's thread shares with the host, held by both, so that a
// thread left behind at the end touches nothing that has gone: it looks at
// `abandoned` (under the lock) before it touches the console memory again.
struct AudioOutput::State {
    ConsoleMemory& memory;
    AudioDeviceOpener open;
    UniqueFd stopFd{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    UniqueFd lostFd{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};

    std::mutex lock;
    std::condition_variable changed;
    bool stopping = false;
    bool abandoned = false;
    bool lookWanted = true;  // the first look, at once
    bool looking = false;
    bool playing = false;
    bool finished = false;
    std::int64_t lookStartedNs = 0;
    const AudioDevice* current = nullptr;  // the device playing, under the lock
    std::int64_t playingSinceNs = 0;

    State(ConsoleMemory& m, AudioDeviceOpener o) : memory(m), open(std::move(o)) {}
    void run();
    void startPlaying();
    void handBack();
};

namespace {

enum class Ended { Stopped, Lost };

// When a device last asked for a buffer, or when it started where it has
// asked for none yet.
std::int64_t lastHeardNs(const AudioDevice& device, std::int64_t startedNs) {
    const std::int64_t asked = device.lastAskedNs();
    return asked > 0 ? asked : startedNs;
}

// Blocks until the session ends or the device goes: it says so, or it has
// asked for no buffer for kQuietNs (SDL 2.26's PipeWire driver, its server
// killed, stops calling the callback and says nothing; one whose server
// went while it opened never calls it at all), looked at every
// kQuietCheckMs while it plays. Its silence counts from startedNs.
Ended playUntilEnded(const AudioDevice& device, std::int64_t startedNs, int stopFd, int lostFd) {
    const bool told = device.lastAskedNs() >= 0;
    for (;;) {
        pollfd fds[2] = {{stopFd, POLLIN, 0}, {lostFd, POLLIN, 0}};
        const int ready = poll(fds, 2, told ? AudioOutput::kQuietCheckMs : -1);
        if (ready < 0) continue;
        if ((fds[0].revents & POLLIN) != 0) return Ended::Stopped;
        if ((fds[1].revents & POLLIN) != 0) return Ended::Lost;
        if (monotonicNs() - lastHeardNs(device, startedNs) > AudioOutput::kQuietNs) return Ended::Lost;
    }
}

}  // namespace

void AudioOutput::State::startPlaying() {
    memory.sound.audible.store(true, std::memory_order_release);
    // The program hands the player over at its next look; one asleep is
    // woken for it, whether it sleeps in a sound wait or waits for a key.
    std::uint32_t clock = kPlayerOnProgramClock;
    memory.sound.playerClock.compare_exchange_strong(clock, kPlayerDeviceReady, std::memory_order_acq_rel);
    futexWakeAll(memory.sound.playerClock);
    futexWakeAll(memory.pressCount);
}

// The device is detached: its callback touches the player no more. The player goes back to
// the program's clock in the state the device last published, holding from
// now; a program that had not taken the device yet keeps its own.
void AudioOutput::State::handBack() {
    SoundShared& sound = memory.sound;
    sound.audible.store(false, std::memory_order_release);
    std::uint32_t clock = kPlayerDeviceReady;
    if (!sound.playerClock.compare_exchange_strong(clock, kPlayerOnProgramClock, std::memory_order_acq_rel) &&
        clock == kPlayerOnDevice) {
        sound.clockTick.store(soundTicksAt(monotonicNs()), std::memory_order_relaxed);
        sound.playerClock.store(kPlayerOnProgramClock, std::memory_order_release);
    }
    futexWakeAll(sound.playerClock);
    futexWakeAll(memory.pressCount);
}

void AudioOutput::State::run() {
    std::unique_lock held(lock);
    for (;;) {
        changed.wait(held, [this] { return stopping || lookWanted; });
        // Looks follow each other no closer than kLookAgainNs.
        const auto due =
            std::chrono::steady_clock::now() + std::chrono::nanoseconds(lookStartedNs + kLookAgainNs - monotonicNs());
        if (lookStartedNs > 0) changed.wait_until(held, due, [this] { return stopping; });
        if (stopping) break;
        lookWanted = false;
        looking = true;
        lookStartedNs = monotonicNs();
        // The device is opened, started and closed with the lock free: the
        // host's loop takes it (lookAgain, goneQuiet, end), and any of
        // these may wait on the sound server (starting takes SDL's own
        // lock of the device, which its callback holds while it runs).
        held.unlock();
        std::unique_ptr<AudioDevice> device = open(memory.sound, &memory.bellCount, {stopFd.get(), lostFd.get()});
        held.lock();
        if (device && !stopping && !abandoned) {
            held.unlock();
            device->start();
            held.lock();
        }
        looking = false;
        if (abandoned) {
            // The session has ended meanwhile and may have unloaded
            // nothing yet that the device needs: it is left as it is.
            (void)device.release();
            return;
        }
        bool stop = stopping;
        if (device && !stopping) {
            startPlaying();
            playing = true;
            current = device.get();
            playingSinceNs = monotonicNs();
            changed.notify_all();
            held.unlock();
            stop = playUntilEnded(*device, playingSinceNs, stopFd.get(), lostFd.get()) == Ended::Stopped;
            // The player goes back before the device is closed, which may
            // wait on a server that stands still (SDL's PulseAudio driver
            // joins its thread, stuck in the server's poll).
            device->detach();
            held.lock();
            current = nullptr;
            if (abandoned) {
                (void)device.release();
                return;
            }
            playing = false;
            handBack();
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = read(lostFd.get(), &count, sizeof count);
            changed.notify_all();
        }
        held.unlock();
        device.reset();  // closed: the callback runs no more
        held.lock();
        if (abandoned) return;
        changed.notify_all();
        if (stop) break;
    }
    finished = true;
    changed.notify_all();
}

AudioOutput::AudioOutput(ConsoleMemory& memory, AudioDeviceOpener open)
    : state_(std::make_shared<State>(memory, std::move(open))) {
    thread_ = std::thread([state = state_] { state->run(); });
}

AudioOutput::~AudioOutput() { end(); }

bool AudioOutput::end() {
    if (!thread_.joinable()) return true;
    std::unique_lock held(state_->lock);
    state_->stopping = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(state_->stopFd.get(), &one, sizeof one);
    state_->changed.notify_all();
    const bool finished =
        state_->changed.wait_for(held, std::chrono::nanoseconds(kEndWaitNs), [this] { return state_->finished; });
    if (finished) {
        held.unlock();
        thread_.join();
    } else {
        state_->abandoned = true;
        held.unlock();
        thread_.detach();
    }
    state_->memory.sound.audible.store(false, std::memory_order_release);
    return finished;
}

bool AudioOutput::lookAgain() {
    const std::scoped_lock held(state_->lock);
    // One asked for while a look runs is made after it, should it fail.
    if (state_->playing || state_->lookWanted || state_->stopping) return false;
    state_->lookWanted = true;
    state_->changed.notify_all();
    return true;
}

bool AudioOutput::goneQuiet() {
    const std::scoped_lock held(state_->lock);
    if (state_->current == nullptr || state_->current->lastAskedNs() < 0) return false;
    const std::int64_t now = monotonicNs();
    // A device just opened may wait a while for its server's first request.
    if (now - state_->playingSinceNs < kSettleNs ||
        now - lastHeardNs(*state_->current, state_->playingSinceNs) <= kBellQuietNs)
        return false;
    // Closed on the output's thread, as a device that says it has gone.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(state_->lostFd.get(), &one, sizeof one);
    return true;
}

bool AudioOutput::waitForDevice() {
    std::unique_lock held(state_->lock);
    state_->changed.wait(held, [this] { return state_->playing || (!state_->looking && !state_->lookWanted); });
    return state_->playing;
}

}  // namespace zel
