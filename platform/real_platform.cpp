#include "platform/real_platform.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "base/printable_text.h"
#include "console/console.h"
#include "console/program_error.h"
#include "link/futex.h"
#include "link/monotonic_clock.h"
#include "link/own_executable.h"
#include "services/local_time.h"
#include "services/program_main.h"

namespace zel {
namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;
// The console bell: a short tone; the host rings the terminal's bell.
constexpr std::int64_t kBellNs = 100'000'000;

}  // namespace

RealPlatform::RealPlatform(const SharedConsole& console, std::string programName)
    : console_(console), programName_(std::move(programName)), player_(console.memory().sound) {}

std::int64_t RealPlatform::nowNs() { return monotonicNs(); }

TimeOfDay RealPlatform::timeOfDay() { return localTimeOfDay(); }

void RealPlatform::handOverToDevice() {
    if (memory().sound.playerClock.load(std::memory_order_acquire) == kPlayerDeviceReady) runSoundPlayer();
}

void RealPlatform::waitForInput(std::uint32_t seen, std::int64_t deadlineNs) {
    ConsoleMemory& mem = memory();
    for (;;) {
        // The host wakes this wait when an audio device has opened.
        handOverToDevice();
        if (mem.pressCount.load(std::memory_order_acquire) != seen) return;
        if (mem.inputEnded.load(std::memory_order_acquire)) return;
        if (deadlineNs >= 0 && nowNs() >= deadlineNs) return;
        futexWaitUntil(mem.pressCount, seen, deadlineNs);
    }
}

void RealPlatform::sleepUntil(std::int64_t deadlineNs) {
    SoundShared& sound = memory().sound;
    for (;;) {
        handOverToDevice();
        if (sound.playerClock.load(std::memory_order_acquire) != kPlayerOnProgramClock) break;
        // Until the host opens an audio device: it wakes this word then.
        if (nowNs() >= deadlineNs) return;
        futexWaitUntil(sound.playerClock, kPlayerOnProgramClock, deadlineNs);
    }
    timespec at{};
    at.tv_sec = static_cast<time_t>(deadlineNs / kNsPerSecond);
    at.tv_nsec = static_cast<long>(deadlineNs % kNsPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

void RealPlatform::runSoundPlayer() { player_.runTo(nowNs()); }

void RealPlatform::soundQueued() {
    // Once until the host has looked: a siren's 232 tones wake it once.
    SoundShared& sound = memory().sound;
    if (sound.playerClock.load(std::memory_order_acquire) == kPlayerOnDevice) return;
    if (!sound.deviceWanted.exchange(true, std::memory_order_acq_rel)) notifyHost(console_);
}

void RealPlatform::screenChanged() {
    if (!memory().screenDirty.exchange(true, std::memory_order_acq_rel)) notifyHost(console_);
}

void RealPlatform::bell() {
    memory().bellCount.fetch_add(1, std::memory_order_release);
    notifyHost(console_);
    sleepUntil(nowNs() + kBellNs);
}

void RealPlatform::reportFatal(std::string_view message) {
    // Standard error is collected by the host and shown once the terminal
    // is restored.
    // A fault's message may quote a name from outside.
    const std::string shown = printable(message);
    std::fprintf(stderr, "%s: %s\n", programName_.c_str(), shown.c_str());
    std::fflush(stderr);
}

std::string partnerProgramPath(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") return {};
    std::string dir = ownExecutablePath();
    const auto slash = dir.rfind('/');
    if (slash == std::string::npos) return {};
    dir.resize(slash + 1);
    return dir + std::string(name);
}

void RealPlatform::execProgram(std::string_view name) {
    // The partner starts in the folder at the work folder's path: a folder
    // made again under its name while this program ran is the one it
    // works in, where a removed one would leave it without a path to go
    // back by.
    workFolder_.enterAgain();
    const std::string path = partnerProgramPath(name);
    if (!path.empty()) {
        exportSharedConsole(console_);
        const std::string arg0(name);
        char* const argv[] = {const_cast<char*>(arg0.c_str()), nullptr};
        std::fflush(nullptr);
        execv(path.c_str(), argv);
    }
    throw ProgramError(kFileNotFound);
}

int runProgramOnConsole(const SharedConsole& console, const std::string& programName,
                        const std::function<void(Console&)>& program) {
    RealPlatform platform(console, programName);
    Console con(platform);
    return runProgramBody(con, program);
}

}  // namespace zel
