// The silent sound clock of the console host, on the real clock, with the
// program's speaker on the real platform's waits: tones play through to
// their end and never end early, a stop cuts the sounding entry at once,
// and a player taking over carries on with the entry where the clock left
// it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "console/sound/sound_clock.h"
#include "console/sound/sound_queue.h"
#include "console/speaker.h"
#include "host/audio/audio_silent_clock.h"
#include "link/monotonic_clock.h"
#include "link/shared_console.h"
#include "platform/real_platform.h"

namespace zel {
namespace {

struct SilentClockTest : ::testing::Test {
    SharedConsole shared = createSharedConsole();
    ConsoleMemory& mem = shared.memory();
    RealPlatform platform{shared, "test"};
};

TEST_F(SilentClockTest, TonesPlayThroughToTheirEndAndNeverEndEarly) {
    const SilentSoundClock clock(mem.sound);
    Speaker speaker(platform);
    const std::int64_t start = monotonicNs();
    // Three tones of 2 clock ticks (66 sound ticks each), and a silence.
    for (int i = 0; i < 3; ++i) speaker.playTone(440 + 100 * i, 2);
    EXPECT_TRUE(speaker.playing());
    speaker.waitUntilSilent();
    const std::int64_t took = monotonicNs() - start;
    EXPECT_FALSE(speaker.playing());
    EXPECT_GE(took, soundTickStartNs(3 * 66 - 1));
    const SoundSnapshot snap = readSoundState(mem.sound);
    EXPECT_EQ(snap.ticksLeft, 0);
    EXPECT_EQ(snap.queued, 0);
    EXPECT_GE(snap.ticksCounted, 3u * 66u);
}

TEST_F(SilentClockTest, AStopCutsALongToneAtOnce) {
    const SilentSoundClock clock(mem.sound);
    Speaker speaker(platform);
    appendEntry(mem.sound, SoundEntry{1000, 65535});  // almost two minutes
    platform.soundQueued();
    platform.syncSoundPlayer();
    while (readSoundState(mem.sound).ticksLeft == 0) platform.syncSoundPlayer();
    speaker.stopAll();
    platform.syncSoundPlayer();
    const SoundSnapshot snap = readSoundState(mem.sound);
    EXPECT_EQ(snap.ticksLeft, 0);
    EXPECT_FALSE(snap.playing());
}

TEST_F(SilentClockTest, APlayerTakingOverCarriesOnWithTheSoundingEntry) {
    auto clock = std::make_unique<SilentSoundClock>(mem.sound);
    appendEntry(mem.sound, SoundEntry{1000, 60000});
    appendEntry(mem.sound, SoundEntry{2000, 5});
    platform.soundQueued();
    while (readSoundState(mem.sound).ticksLeft == 0) platform.syncSoundPlayer();
    platform.sleepUntil(monotonicNs() + 20'000'000);
    clock.reset();  // passes what is due and stops
    const SoundSnapshot left = readSoundState(mem.sound);
    ASSERT_GT(left.ticksLeft, 0);
    EXPECT_LT(left.ticksLeft, 60000);
    EXPECT_EQ(left.queued, 1);
    SoundPlayer next(mem.sound);
    EXPECT_EQ(next.divisor(), 1000);
    EXPECT_EQ(next.ticksLeft(), left.ticksLeft);
    // Nothing is played twice: the entry after it is the next to start.
    next.passUneventful(next.ticksLeft() - 1);
    const auto started = next.tick();
    ASSERT_TRUE(started.has_value());
    EXPECT_EQ(started->divisor, 2000);
}

}  // namespace
}  // namespace zel
