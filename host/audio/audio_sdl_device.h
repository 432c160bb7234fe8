// The audio device of the console host, through SDL's audio subsystem:
// 48000 Hz, signed 16-bit, mono. Its callback runs the player on the
// sample clock (SoundStream). SDL's disk driver (SDL_AUDIODRIVER=disk,
// SDL_DISKAUDIOFILE=FILE) writes exactly these samples to a file.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "console/sound/sound_stream.h"
#include "host/audio/audio_device.h"

namespace zel {

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kBufferFrames = 512;  // 10.7 ms

    // Quiets the audio libraries' own messages and sets SDL's hints; on the
    // thread that runs SDL's other parts, before open.
    static void prepare();
    // Frees what SDL keeps for the calling thread (its error text); called
    // by a thread of ours that used SDL, before it ends.
    static void releaseThreadState();
    // Null when no audio device can be opened; nothing is printed then.
    // The device opens paused: start() takes over the player and plays.
    // Once SDL finds the device gone (its sound server ended), the
    // callback writes lostFd (an eventfd; -1: none) once.
    static std::unique_ptr<SdlAudioDevice> open(SoundShared& shared, const std::atomic<std::uint32_t>* bells,
                                                int lostFd = -1);
    void start() override;
    std::int64_t lastAskedNs() const override { return lastAskedNs_.load(std::memory_order_relaxed); }
    void detach() override;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

private:
    SdlAudioDevice(SoundShared& shared, const std::atomic<std::uint32_t>* bells, int lostFd);
    // SDL carries on calling the callback of a device it has found gone,
    // in silence: the first such call says so.
    void noticeLoss();
    static void fill(void* userdata, std::uint8_t* bytes, int length);

    SoundStream stream_;
    std::vector<float> scratch_;
    std::uint32_t device_ = 0;
    int lostFd_;
    bool lost_ = false;
    std::atomic<std::int64_t> lastAskedNs_{0};
    std::atomic<bool> detached_{false};
    std::atomic<int> filling_{0};  // callbacks under way
};

}  // namespace zel
