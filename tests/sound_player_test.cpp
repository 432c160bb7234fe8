// The shared queue between the program and the player: order, the limit of
// 38, numbering that wraps, and stop-all requests that cover exactly what
// was queued before them.
#include <gtest/gtest.h>

#include <vector>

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

// The player boundary by boundary, as the PC's speaker timer ran it.
struct BoundaryModel {
    std::vector<SoundEntry> queue;
    std::size_t next = 0;
    int ticksLeft = 0;
    std::uint16_t divisor = 0;
    // True when an entry starts or the player falls idle at this boundary.
    bool pass() {
        const bool wasSounding = ticksLeft > 0;
        if (ticksLeft > 0) --ticksLeft;
        if (ticksLeft > 0) return false;
        if (next < queue.size()) {
            ticksLeft = queue[next].ticks;
            divisor = queue[next++].divisor;
            return true;
        }
        divisor = 0;
        return wasSounding;
    }
};

TEST(AdvancePlayer, ManyBoundariesAtOnceAreTheseBoundariesOneByOne) {
    const std::vector<SoundEntry> entries = {{338, 7}, {0, 1}, {13257, 1}, {1491, 33}, {0, 5}, {900, 2}, {70, 660}};
    // From an idle player and from one part-way through the third entry.
    for (const int before : {0, 40}) {
        for (const std::int64_t n : {0, 1, 2, 7, 8, 9, 10, 11, 42, 43, 44, 48, 50, 708, 709, 710, 100'000}) {
            SCOPED_TRACE(testing::Message() << "after " << before << " then " << n);
            SoundShared shared;
            BoundaryModel model{entries};
            for (const SoundEntry e : entries) ASSERT_TRUE(appendEntry(shared, e));
            PlayerState state = advancePlayer(PlayerState{}, shared, before);
            for (int i = 0; i < before; ++i) model.pass();
            std::vector<std::int64_t> changes;
            state = advancePlayer(state, shared, n, [&](std::int64_t boundary, const PlayerState& s) {
                changes.push_back(boundary);
                if (s.ticksLeft > 0) {
                    EXPECT_EQ(s.divisor, entries[s.current].divisor);
                }
            });
            std::vector<std::int64_t> expected;
            for (std::int64_t k = 1; k <= std::min<std::int64_t>(n, 2000); ++k) {
                if (model.pass()) expected.push_back(k);
            }
            EXPECT_EQ(changes, expected);
            EXPECT_EQ(state.ticksLeft, model.ticksLeft);
            EXPECT_EQ(state.divisor, model.divisor);
            EXPECT_EQ(state.taken, model.next);
        }
    }
}

}  // namespace
}  // namespace zel
