// The shared queue between the program and the player: order, the limit of
// 38, numbering that wraps, and stop-all requests that cover exactly what
// was queued before them.
#include <gtest/gtest.h>

#include "console/sound/sound_player.h"
#include "console/sound/sound_queue.h"

namespace zel {
namespace {

struct PlayerTest : ::testing::Test {
    SoundShared shared;
    SoundPlayer player{shared};
};

TEST_F(PlayerTest, HoldsThirtyEightEntriesAndPlaysThemInOrderWithNoGap) {
    for (std::uint16_t i = 0; i < kSoundQueueLimit; ++i)
        ASSERT_TRUE(appendEntry(shared, {static_cast<std::uint16_t>(100 + i), 2}));
    EXPECT_FALSE(appendEntry(shared, {99, 2}));
    auto first = player.tick();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->divisor, 100);
    EXPECT_TRUE(appendEntry(shared, {200, 2}));  // the sounding entry is not in the queue
    EXPECT_EQ(readSoundState(shared).queued, kSoundQueueLimit);
    for (int i = 1; i <= kSoundQueueLimit; ++i) {
        EXPECT_FALSE(player.tick()) << i;
        const auto next = player.tick();
        ASSERT_TRUE(next) << i;
        EXPECT_EQ(next->divisor, i < kSoundQueueLimit ? 100 + i : 200);
    }
    player.tick();
    EXPECT_FALSE(player.idle());
    player.tick();
    EXPECT_TRUE(player.idle());
    EXPECT_FALSE(readSoundState(shared).playing());
}

TEST_F(PlayerTest, EntryNumbersWrapAround) {
    for (int i = 0; i < 70'000; ++i) {
        ASSERT_TRUE(appendEntry(shared, {static_cast<std::uint16_t>(i % 5), 1}));
        const auto e = player.tick();
        ASSERT_TRUE(e);
        ASSERT_EQ(e->divisor, i % 5);
    }
    player.tick();
    EXPECT_TRUE(player.idle());
    EXPECT_EQ(readSoundState(shared).queued, 0);
}

TEST_F(PlayerTest, AStopCoversOnlyWhatWasQueuedBeforeIt) {
    appendEntry(shared, {100, 50});
    appendEntry(shared, {101, 50});
    player.tick();  // 100 sounds
    const std::uint32_t request = requestStop(shared);
    // The next program queues before the player has seen the request.
    appendEntry(shared, {300, 5});
    EXPECT_FALSE(stopAcknowledged(shared, request));
    const auto started = player.tick();
    EXPECT_TRUE(stopAcknowledged(shared, request));
    ASSERT_TRUE(started);
    EXPECT_EQ(started->divisor, 300);  // 100 cut off, 101 dropped, 300 kept
    EXPECT_EQ(readSoundState(shared).queued, 0);

    // A later stop covers 300 too; a stop at the same queue position
    // again still needs its own acknowledgement.
    const std::uint32_t second = requestStop(shared);
    EXPECT_TRUE(player.serviceStop());
    EXPECT_TRUE(player.idle());
    EXPECT_EQ(player.divisor(), 0);
    const std::uint32_t third = requestStop(shared);
    EXPECT_NE(third, second);
    EXPECT_FALSE(stopAcknowledged(shared, third));
    EXPECT_FALSE(player.serviceStop());
    EXPECT_TRUE(stopAcknowledged(shared, third));
    EXPECT_FALSE(readSoundState(shared).playing());
}

}  // namespace
}  // namespace zel
