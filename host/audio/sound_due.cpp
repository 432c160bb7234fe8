#include "host/audio/sound_due.h"

#include "console/sound/sound_shared.h"

namespace zel {

bool SoundDue::look(SoundShared& sound, std::uint32_t bells, std::int64_t nowNs) {
    bellsSeen_ = bells;
    if (sound.audible.load(std::memory_order_acquire)) {
        // A device plays: nothing to look for, and the next sound queued
        // without one gives notice again.
        holding_ = false;
        sound.deviceWanted.store(false, std::memory_order_release);
        return false;
    }
    holding_ = true;
    lookedAtNs_ = nowNs;
    sound.deviceWanted.store(true, std::memory_order_release);
    addedSeen_ = sound.added.load(std::memory_order_acquire);
    return true;
}

bool SoundDue::take(SoundShared& sound, std::uint32_t bells, std::int64_t nowNs) {
    if (!looked_) {
        looked_ = true;
        return look(sound, bells, nowNs);
    }
    if (holding_) {
        if (nowNs - lookedAtNs_ < kGapNs) return false;
        // The wish let go before the count is read, taken from the program's
        // last setting of it: a sound queued before shows in the count, one
        // queued after finds the wish clear and gives notice.
        holding_ = false;
        (void)sound.deviceWanted.exchange(false, std::memory_order_acq_rel);
        const bool queued = sound.added.load(std::memory_order_acquire) != addedSeen_;
        if (queued || bells != bellsSeen_) return look(sound, bells, nowNs);
        return false;
    }
    if (sound.deviceWanted.load(std::memory_order_acquire) || bells != bellsSeen_) return look(sound, bells, nowNs);
    return false;
}

}  // namespace zel
