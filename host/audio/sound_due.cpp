#include "host/audio/sound_due.h"

#include "console/sound/sound_shared.h"

namespace zel {

bool SoundDue::take(SoundShared& sound, std::uint32_t bells, std::int64_t nowNs) {
    if (looked_ && nowNs - lookedAtNs_ < kGapNs) {
        const bool waiting = sound.deviceWanted.load(std::memory_order_acquire) || bells != bellsSeen_;
        againAtNs_ = waiting ? lookedAtNs_ + kGapNs : -1;
        return false;
    }
    againAtNs_ = -1;
    const bool queued = sound.deviceWanted.exchange(false, std::memory_order_acq_rel);
    const bool due = !looked_ || queued || bells != bellsSeen_;
    looked_ = true;
    bellsSeen_ = bells;
    if (!due || sound.audible.load(std::memory_order_acquire)) return false;
    lookedAtNs_ = nowNs;
    return true;
}

}  // namespace zel
