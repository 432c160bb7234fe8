// When the console host looks into a sound due while no device plays: at
// the first picture, at the program's notice or a bell, one look in two
// seconds at the most; sounds queued within the gap give no notice and
// are looked into at its end, and once a gap has passed with none the
// next sound queued gives notice again.
#include <gtest/gtest.h>

#include <memory>

#include "console/sound/sound_shared.h"
#include "host/audio/sound_due.h"

namespace zel {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;
constexpr std::int64_t kGap = SoundDue::kGapNs;

// What the program does when it queues a sound with no device: true when
// it notifies the host.
bool queueSound(SoundShared& sound) {
    sound.added.fetch_add(1);
    return !sound.deviceWanted.exchange(true);
}

TEST(SoundDue, SoundsWithinTheGapGiveNoNoticeAndAreLookedIntoAtItsEnd) {
    auto sound = std::make_unique<SoundShared>();
    SoundDue due;
    const std::int64_t t0 = 100 * kSecond;
    EXPECT_TRUE(due.take(*sound, 0, t0));  // the first picture
    EXPECT_EQ(due.againAtNs(), t0 + kGap);

    // A siren's tones within the gap: no notice, nothing looked into
    // when a change of the screen wakes the host; at the gap's end, a look.
    EXPECT_FALSE(queueSound(*sound));
    EXPECT_FALSE(queueSound(*sound));
    EXPECT_FALSE(due.take(*sound, 0, t0 + kSecond));
    EXPECT_TRUE(due.take(*sound, 0, t0 + kGap));
    EXPECT_EQ(due.againAtNs(), t0 + 2 * kGap);

    // A gap with no sound: the wish let go, no more waking.
    EXPECT_FALSE(due.take(*sound, 0, t0 + 2 * kGap));
    EXPECT_EQ(due.againAtNs(), -1);
    EXPECT_FALSE(due.take(*sound, 0, t0 + 3 * kGap));

    // The next sound gives notice and is looked into at once.
    const std::int64_t t1 = t0 + 5 * kGap;
    EXPECT_TRUE(queueSound(*sound));
    EXPECT_TRUE(due.take(*sound, 0, t1));

    // A bell within the gap, the same as a sound.
    EXPECT_FALSE(due.take(*sound, 1, t1 + kSecond));
    EXPECT_TRUE(due.take(*sound, 1, t1 + kGap));

    // Where a device plays by then, nothing is looked into, and the next
    // sound queued without one gives notice again.
    sound->audible.store(true);
    EXPECT_FALSE(queueSound(*sound));
    EXPECT_FALSE(due.take(*sound, 1, t1 + 2 * kGap));
    EXPECT_EQ(due.againAtNs(), -1);
    sound->audible.store(false);
    EXPECT_TRUE(queueSound(*sound));
}

}  // namespace
}  // namespace zel
