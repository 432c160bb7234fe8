#include "console/sound/sound_waits.h"

#include <algorithm>

namespace zel {

bool playerBusy(const SoundSnapshot& s) { return (s.tonesQueued | s.ticksLeft) >= 2; }

std::int64_t ticksUntilNotBusy(const SoundSnapshot& s) {
    std::int64_t passed = 0;
    std::int64_t left = s.ticksLeft;
    int tones = s.tonesQueued;
    for (int next = 0;; ++next) {
        // Within one entry only the ticks left change: once at most one tone
        // waits, the player stops being busy when one tick is left.
        if (tones <= 1) return passed + std::max<std::int64_t>(left - 1, 0);
        // Two or more tones wait: the rest of this entry passes, and the
        // next one is taken at the boundary where it ends.
        passed += std::max<std::int64_t>(left, 1);
        const SoundEntry e = s.waiting[next];
        left = e.ticks;
        if (e.isTone()) --tones;
    }
}

std::int64_t ticksUntilRoom(const SoundSnapshot& s) {
    if (s.queued < kSoundQueueLimit) return 0;
    return std::max<std::int64_t>(s.ticksLeft, 1);
}

std::int64_t ticksUntilSilent(const SoundSnapshot& s) {
    if (!s.playing()) return 0;
    std::int64_t total = s.ticksLeft > 0 ? s.ticksLeft : 1;
    for (int i = 0; i < s.queued; ++i) total += s.waiting[i].ticks;
    return total;
}

}  // namespace zel
