// When the console host looks into a sound due while no device plays: at
// the first picture, at the program's wish or a bell, one look in two
// seconds at the most, and a sound due within the gap looked into at its
// end, when nothing else wakes the host.
#include <gtest/gtest.h>

#include <memory>

#include "console/sound/sound_shared.h"
#include "host/audio/sound_due.h"

namespace zel {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

TEST(SoundDue, ASoundDueWithinTheGapIsLookedIntoAtItsEnd) {
    auto sound = std::make_unique<SoundShared>();
    SoundDue due;
    const std::int64_t t0 = 100 * kSecond;
    EXPECT_TRUE(due.take(*sound, 0, t0));  // the first picture
    EXPECT_EQ(due.againAtNs(), -1);
    EXPECT_FALSE(due.take(*sound, 0, t0 + kSecond / 2));  // nothing due
    EXPECT_EQ(due.againAtNs(), -1);

    // A tone queued half a second later: left due until the gap's end.
    sound->deviceWanted.store(true);
    EXPECT_FALSE(due.take(*sound, 0, t0 + kSecond));
    EXPECT_EQ(due.againAtNs(), t0 + SoundDue::kGapNs);
    EXPECT_TRUE(sound->deviceWanted.load());
    EXPECT_TRUE(due.take(*sound, 0, due.againAtNs()));
    EXPECT_FALSE(sound->deviceWanted.load());
    EXPECT_EQ(due.againAtNs(), -1);

    // A bell within the gap, the same.
    const std::int64_t t1 = t0 + SoundDue::kGapNs;
    EXPECT_FALSE(due.take(*sound, 1, t1 + kSecond));
    EXPECT_EQ(due.againAtNs(), t1 + SoundDue::kGapNs);
    EXPECT_TRUE(due.take(*sound, 1, t1 + SoundDue::kGapNs));

    // Where a device plays, a wish is taken and nothing looked into.
    const std::int64_t t2 = t1 + 2 * SoundDue::kGapNs;
    sound->audible.store(true);
    sound->deviceWanted.store(true);
    EXPECT_FALSE(due.take(*sound, 1, t2));
    EXPECT_FALSE(sound->deviceWanted.load());
    EXPECT_EQ(due.againAtNs(), -1);
}

}  // namespace
}  // namespace zel
