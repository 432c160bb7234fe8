// A platform whose clock is the sample clock of a SoundStream: sleeping
// renders audio up to the deadline, so the speaker's waits and the player
// meet exactly as on a device, with no real time passing.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "console/console_memory.h"
#include "console/platform.h"
#include "console/sound/sound_stream.h"

namespace zel {

class SampleClockPlatform : public Platform {
public:
    static constexpr int kRate = 48000;

    // The stream is the player from the start, as a device is once handed it.
    SampleClockPlatform() : stream_(handedOver(memory_), kRate, &memory_.bellCount) {}
    ConsoleMemory& memory() override { return memory_; }
    std::int64_t nowNs() override {
        return static_cast<std::int64_t>(static_cast<double>(stream_.samplesRendered()) * 1e9 / kRate);
    }
    TimeOfDay timeOfDay() override { return {}; }
    void waitForInput(std::uint32_t, std::int64_t deadlineNs) override { sleepUntil(deadlineNs); }
    void sleepUntil(std::int64_t deadlineNs) override {
        const auto until = static_cast<std::size_t>(static_cast<double>(deadlineNs) * kRate / 1e9) + 1;
        while (samples_.size() < until) {
            const std::size_t n = std::min<std::size_t>(512, until - samples_.size());
            const std::size_t at = samples_.size();
            samples_.resize(at + n);
            stream_.render(samples_.data() + at, n);
        }
    }
    void screenChanged() override {}
    void bell() override {}
    void reportFatal(std::string_view) override {}
    std::string workDir() override { return "."; }
    [[noreturn]] void execProgram(std::string_view) override { std::abort(); }

    SoundStream& stream() { return stream_; }
    const std::vector<float>& samples() const { return samples_; }

private:
    static SoundShared& handedOver(ConsoleMemory& memory) {
        memory.sound.playerClock.store(kPlayerOnDevice);
        return memory.sound;
    }

    ConsoleMemory memory_;
    SoundStream stream_;
    std::vector<float> samples_;
};

}  // namespace zel
