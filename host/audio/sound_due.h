// When the console host looks into a sound due while no device plays: at
// the program's first picture, then at the program's wish (deviceWanted,
// set when it queues a sound with no device) or a bell rung since. One
// look in kGapNs at the most, so that the tones of a siren played with no
// device do not each start one; a sound due meanwhile stays due and is
// looked into when the gap ends, whether or not anything wakes the host
// then (a siren changes nothing on the screen).
#pragma once

#include <cstdint>

namespace zel {

struct SoundShared;

class SoundDue {
public:
    static constexpr std::int64_t kGapNs = 2'000'000'000;

    // True when a sound due is to be looked into now; the program's wish is
    // taken then (and left set while the gap lasts).
    bool take(SoundShared& sound, std::uint32_t bells, std::int64_t nowNs);
    // When take is to be asked again though nothing wakes the host: the end
    // of the gap, where a sound is due meanwhile; -1 for never.
    std::int64_t againAtNs() const { return againAtNs_; }

private:
    bool looked_ = false;
    std::int64_t lookedAtNs_ = 0;
    std::uint32_t bellsSeen_ = 0;
    std::int64_t againAtNs_ = -1;
};

}  // namespace zel
