#include "host/audio/audio_sdl_device.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "link/monotonic_clock.h"

#include "base/redirected_fd.h"

namespace zel {
namespace {

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
void quietSdl(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

SdlAudioDevice::SdlAudioDevice(SoundShared& shared, const std::atomic<std::uint32_t>* bells, int lostFd)
    : stream_(shared, kSampleRate, bells), scratch_(kBufferFrames), lostFd_(lostFd) {}

namespace {
constexpr const char* kServerLeadMs = "20";
}  // namespace

void SdlAudioDevice::prepare() {
    snd_lib_error_set_handler(quietAlsa);
    SDL_LogSetOutputFunction(quietSdl, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "zelplay");
    // SDL asks a PulseAudio server (or PipeWire's, through the same client
    // library) to keep one callback's buffer ahead, 10.7 ms: on a loaded
    // machine a callback later than that leaves a gap, a lost buffer in the
    // middle of a tone. The client library keeps kServerLeadMs instead
    // (unless the user's environment says otherwise); a key still sounds
    // within 40 ms.
    setenv("PULSE_LATENCY_MSEC", kServerLeadMs, 0);
}

void SdlAudioDevice::releaseThreadState() { SDL_TLSCleanup(); }

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(SoundShared& shared, const std::atomic<std::uint32_t>* bells,
                                                     int lostFd) {
    // While SDL looks for a device, the audio libraries may write to
    // standard error on their own; those lines are not for the pupil.
    const auto muted = RedirectedFd::toNull(STDERR_FILENO);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    std::unique_ptr<SdlAudioDevice> self(new SdlAudioDevice(shared, bells, lostFd));
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::fill;
    want.userdata = self.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts, so the callback's format is ours.
    self->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (self->device_ == 0) {
        self.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return self;
}

void SdlAudioDevice::start() {
    // The stream plays silence until the program hands the player over.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::noticeLoss() {
    if (lost_ || SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED) return;
    lost_ = true;
    if (lostFd_ < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(lostFd_, &one, sizeof one);
}

void SdlAudioDevice::detach() {
    detached_.store(true);
    while (filling_.load() != 0) sched_yield();
}

void SdlAudioDevice::fill(void* userdata, std::uint8_t* bytes, int length) {
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    // Counted before the flag is read: detach, having set it, sees this
    // call under way, or this call sees the flag.
    self->filling_.fetch_add(1);
    const struct Done {
        std::atomic<int>& count;
        ~Done() { count.fetch_sub(1); }
    } done{self->filling_};
    if (self->detached_.load()) {
        std::memset(bytes, 0, static_cast<std::size_t>(length));
        return;
    }
    self->lastAskedNs_.store(monotonicNs(), std::memory_order_relaxed);
    self->noticeLoss();
    auto* out = reinterpret_cast<std::int16_t*>(bytes);
    std::size_t frames = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    while (frames > 0) {
        const std::size_t n = std::min(frames, self->scratch_.size());
        self->stream_.render(self->scratch_.data(), n);
        for (std::size_t i = 0; i < n; ++i)
            out[i] = static_cast<std::int16_t>(std::lround(std::clamp(self->scratch_[i], -1.0f, 1.0f) * 32767.0f));
        out += n;
        frames -= n;
    }
}

}  // namespace zel
