#include "console/speaker.h"

#include <algorithm>

#include "console/console_memory.h"
#include "console/platform.h"
#include "console/program_error.h"
#include "console/sound/pitch.h"
#include "console/sound/sound_clock.h"
#include "console/sound/sound_lengths.h"
#include "console/sound/sound_queue.h"
#include "console/sound/sound_waits.h"
#include "console/sound/tune_reader.h"

namespace zel {
namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
// A wait looks at the player at least this often...
constexpr std::int64_t kLongestSleepNs = 250 * kNsPerMs;
// ...and gives up when it has not moved for this long: no output runs.
constexpr std::int64_t kPlayerStalledNs = 500 * kNsPerMs;
// How long a stop-all waits for the player to confirm it.
constexpr std::int64_t kStopConfirmNs = 100 * kNsPerMs;

}  // namespace

Speaker::Speaker(Platform& platform) : platform_(platform), sound_(platform.memory().sound) {}

Speaker::~Speaker() { stopAll(); }

void Speaker::waitFor(std::int64_t (*ticksToGo)(const SoundSnapshot&)) {
    std::uint32_t lastCount = 0;
    std::int64_t lastMoveNs = platform_.nowNs();
    bool first = true;
    for (;;) {
        platform_.runSoundPlayer();
        const SoundSnapshot snap = readSoundState(sound_);
        const std::int64_t ticks = ticksToGo(snap);
        if (ticks <= 0) return;
        const std::int64_t now = platform_.nowNs();
        if (first || snap.ticksCounted != lastCount) {
            lastCount = snap.ticksCounted;
            lastMoveNs = now;
            first = false;
        } else if (now - lastMoveNs >= kPlayerStalledNs) {
            return;
        }
        const std::int64_t due = soundTickStartNs(soundTicksAt(now) + ticks);
        platform_.sleepUntil(std::min(due, now + kLongestSleepNs));
    }
}

void Speaker::waitWhileBusy() { waitFor(ticksUntilNotBusy); }

void Speaker::queue(SoundEntry entry) {
    waitFor(ticksUntilRoom);
    appendEntry(sound_, entry);  // dropped only when no output runs at all
    platform_.soundQueued();
}

void Speaker::playTune(std::string_view tune) {
    readTune(tune, music_, [this](NotePart part) {
        const std::uint16_t divisor = part.frequency == 0 ? 0 : speakerDivisor(part.frequency);
        queue(SoundEntry{divisor, static_cast<std::uint16_t>(part.ticks)});
    });
    if (music_.mode == PlayMode::Foreground) waitWhileBusy();
}

void Speaker::playTone(double frequencyHz, double durationTicks) {
    // A duration longer than the queue can hold is capped at 65535 sound
    // ticks (toneSoundTicks), not refused.
    if (!(frequencyHz >= 37 && frequencyHz <= 32767) || !(durationTicks > 0)) throw ProgramError(kIllegalFunctionCall);
    const SoundEntry entry{speakerDivisor(frequencyHz), static_cast<std::uint16_t>(toneSoundTicks(durationTicks))};
    if (music_.mode == PlayMode::Foreground) waitWhileBusy();
    queue(entry);
}

bool Speaker::playing() const {
    platform_.runSoundPlayer();
    return readSoundState(sound_).playing();
}

void Speaker::waitUntilSilent() { waitFor(ticksUntilSilent); }

void Speaker::stopAll() {
    const bool wasPlaying = playing();
    const std::uint32_t request = requestStop(sound_);
    platform_.runSoundPlayer();
    if (!wasPlaying) return;
    // The player confirms within a sound tick (or an audio buffer).
    const std::int64_t giveUp = platform_.nowNs() + kStopConfirmNs;
    while (!stopAcknowledged(sound_, request)) {
        const std::int64_t now = platform_.nowNs();
        if (now >= giveUp) return;
        platform_.sleepUntil(std::min(soundTickStartNs(soundTicksAt(now) + 1), giveUp));
    }
}

}  // namespace zel
