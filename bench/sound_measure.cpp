// Records what the speaker really plays and measures it: the console
// host's audio output is started with SDL's disk driver, the speaker
// script is played through it in real time from this program (as a
// program plays it), and the recorded samples are measured.
//
//   sound_measure [FILE]    FILE: where the recording goes (kept)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "bench/speaker_script.h"
#include "console/console_memory.h"
#include "console/platform.h"
#include "console/sound/player_on_clock.h"
#include "console/speaker.h"
#include "host/audio/audio_output.h"
#include "host/audio/audio_sdl_device.h"

namespace zel {
namespace {

// A platform on the real monotonic clock, for the speaker's waits; it
// hands the player over to the device at its first look, as a program does.
class WallClockPlatform : public Platform {
public:
    explicit WallClockPlatform(ConsoleMemory& memory) : memory_(memory), player_(memory.sound) {}
    ConsoleMemory& memory() override { return memory_; }
    std::int64_t nowNs() override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start_).count();
    }
    TimeOfDay timeOfDay() override { return {}; }
    void waitForInput(std::uint32_t, std::int64_t deadlineNs) override { sleepUntil(deadlineNs); }
    void sleepUntil(std::int64_t deadlineNs) override {
        std::this_thread::sleep_until(start_ + std::chrono::nanoseconds(deadlineNs));
    }
    void runSoundPlayer() override { player_.runTo(nowNs()); }
    void screenChanged() override {}
    void bell() override {}
    void reportFatal(std::string_view) override {}
    std::string workDir() override { return "."; }
    [[noreturn]] void execProgram(std::string_view) override { std::abort(); }

private:
    using Clock = std::chrono::steady_clock;
    ConsoleMemory& memory_;
    PlayerOnClock player_;
    Clock::time_point start_ = Clock::now();
};

}  // namespace
}  // namespace zel

int main(int argc, char** argv) {
    using namespace zel;
    std::string file;
    if (argc > 1) {
        file = argv[1];
    } else {
        const char* tmp = std::getenv("TMPDIR");
        file = std::string(tmp && *tmp ? tmp : "/tmp") + "/speaker-recording.raw";
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

    auto memory = std::make_unique<ConsoleMemory>();
    WallClockPlatform platform(*memory);
    auto output = std::make_unique<AudioOutput>(
        *memory, [](SoundShared& shared, const std::atomic<std::uint32_t>* bells, const AudioDeviceLinks&) {
            SdlAudioDevice::prepare();
            std::unique_ptr<AudioDevice> device = SdlAudioDevice::open(shared, bells);
            SdlAudioDevice::releaseThreadState();
            return device;
        });
    if (!output->waitForDevice()) {
        std::fprintf(stderr, "sound_measure: SDL's disk audio driver did not open\n");
        return 2;
    }
    std::printf("recording to %s (s16le, mono, %d Hz), about 17 s...\n", file.c_str(), SdlAudioDevice::kSampleRate);
    std::fflush(stdout);
    {
        Speaker speaker(platform);
        playSpeakerScript(speaker, platform);
    }
    output.reset();

    const auto samples = readS16File(file.c_str());
    std::printf("%zu samples (%.2f s)\n", samples.size(),
                static_cast<double>(samples.size()) / SdlAudioDevice::kSampleRate);
    const SpeakerFigures figures = measureSpeakerScript(samples, SdlAudioDevice::kSampleRate);
    printSpeakerFigures(figures, stdout);
    return figures.withinLimits() ? 0 : 1;
}
