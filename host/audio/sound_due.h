// When the console host looks into a sound due while no device plays: at
// the program's first picture, then at the program's notice (deviceWanted,
// set when it queues a sound with no device, notifying the host when it
// was clear) or a bell rung since. One look in kGapNs at the most: after a
// look the host holds the wish set, so that the tones of a siren played
// with no device give no notice, and at the end of the gap looks again
// where the program queued a sound meanwhile (its count of entries
// appended moved) or a bell rang; else it lets the wish go, and the next
// sound queued gives notice. So the host wakes once in kGapNs while sounds
// come with no device, and never while none come.
#pragma once

#include <cstdint>

namespace zel {

struct SoundShared;

class SoundDue {
public:
    static constexpr std::int64_t kGapNs = 2'000'000'000;

    // True when a sound due is to be looked into now.
    bool take(SoundShared& sound, std::uint32_t bells, std::int64_t nowNs);
    // When take is to be asked again though nothing wakes the host (the end
    // of the gap, while the wish is held); -1 for never.
    std::int64_t againAtNs() const { return holding_ ? lookedAtNs_ + kGapNs : -1; }

private:
    bool look(SoundShared& sound, std::uint32_t bells, std::int64_t nowNs);

    bool looked_ = false;
    bool holding_ = false;  // the wish held set since the last look
    std::int64_t lookedAtNs_ = 0;
    std::uint32_t bellsSeen_ = 0;
    std::uint16_t addedSeen_ = 0;
};

}  // namespace zel
