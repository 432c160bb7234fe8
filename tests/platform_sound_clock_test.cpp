// The player on the program's clock, on the real platform with the real
// monotonic clock and nothing else running: tones play through to their
// end and never end early, a stop cuts the sounding entry at once, and an
// audio device that opens meanwhile is handed the player by a program
// asleep in a wait, carrying on with the sounding entry where the program
// left it; one that goes away hands it back, and the program carries on
// from where the device left it.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <vector>

#include "console/sound/sound_clock.h"
#include "console/sound/sound_queue.h"
#include "console/sound/sound_stream.h"
#include "console/speaker.h"
#include "host/audio/audio_output.h"
#include "link/monotonic_clock.h"
#include "link/shared_console.h"
#include "platform/real_platform.h"

namespace zel {
namespace {

struct ProgramClockTest : ::testing::Test {
    SharedConsole shared = *createSharedConsole();
    ConsoleMemory& mem = shared.memory();
    RealPlatform platform{shared, "test"};

    // Runs the player until the entry appended sounds (within a second).
    bool runUntilSounding() {
        const std::int64_t giveUp = monotonicNs() + 1'000'000'000;
        while (readSoundState(mem.sound).ticksLeft == 0) {
            if (monotonicNs() > giveUp) return false;
            platform.runSoundPlayer();
        }
        return true;
    }
};

TEST_F(ProgramClockTest, TonesPlayThroughToTheirEndAndNeverEndEarly) {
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

TEST_F(ProgramClockTest, AStopCutsALongToneAtOnce) {
    Speaker speaker(platform);
    platform.runSoundPlayer();                        // the program appends to the present state
    appendEntry(mem.sound, SoundEntry{1000, 65535});  // almost two minutes
    ASSERT_TRUE(runUntilSounding());
    speaker.stopAll();
    const SoundSnapshot snap = readSoundState(mem.sound);
    EXPECT_EQ(snap.ticksLeft, 0);
    EXPECT_FALSE(snap.playing());
}

// A device whose samples the test renders itself.
class TestDevice : public AudioDevice {
public:
    explicit TestDevice(SoundShared& shared) : stream(shared, 48000) {}
    void start() override {}
    SoundStream stream;
};

TEST_F(ProgramClockTest, ADeviceThatOpensIsHandedTheSoundingEntryByASleepingProgram) {
    platform.runSoundPlayer();
    appendEntry(mem.sound, SoundEntry{1000, 600});  // about a second
    appendEntry(mem.sound, SoundEntry{2000, 5});
    ASSERT_TRUE(runUntilSounding());
    TestDevice* device = nullptr;
    const std::int64_t asleep = monotonicNs();
    AudioOutput output(mem, [&](SoundShared& sound, const std::atomic<std::uint32_t>*, const AudioDeviceLinks&) {
        usleep(100'000);  // the program is asleep by then
        auto opened = std::make_unique<TestDevice>(sound);
        device = opened.get();
        return opened;
    });
    // Asleep for a second and a half; the device's opening wakes it.
    const std::int64_t until = asleep + 1'500'000'000;
    platform.sleepUntil(until);
    ASSERT_TRUE(output.waitForDevice());
    EXPECT_EQ(mem.sound.playerClock.load(), kPlayerOnDevice);
    // Handed over about when the device opened, not when the sleep ended.
    const std::int64_t handedNs = soundTickStartNs(mem.sound.clockTick.load());
    EXPECT_LT(handedNs - asleep, 500'000'000);
    const SoundSnapshot left = readSoundState(mem.sound);
    ASSERT_GT(left.ticksLeft, 0);
    EXPECT_LT(left.ticksLeft, 600);
    EXPECT_EQ(left.queued, 1);

    // The device carries on with the sounding entry; the one after it is
    // the next to start, where the first one's ticks end.
    std::vector<std::pair<std::uint64_t, SoundEntry>> starts;
    device->stream.onEntryStart([&](std::uint64_t at, SoundEntry e) { starts.emplace_back(at, e); });
    std::vector<float> out(std::size_t{48000} * 2);
    device->stream.render(out.data(), out.size());
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].second, (SoundEntry{2000, 5}));
    const std::uint64_t expected = (static_cast<std::uint64_t>(left.ticksLeft) * 2048 * 48000 + 1193182 - 1) / 1193182;
    EXPECT_EQ(starts[0].first, expected);
}

TEST_F(ProgramClockTest, ADeviceThatGoesAwayHandsThePlayerBackWhereItLeftIt) {
    platform.runSoundPlayer();
    appendEntry(mem.sound, SoundEntry{1000, 2000});  // about 3.4 s
    appendEntry(mem.sound, SoundEntry{2000, 5});
    ASSERT_TRUE(runUntilSounding());
    TestDevice* device = nullptr;
    int lostFd = -1;
    AudioOutput output(mem, [&](SoundShared& sound, const std::atomic<std::uint32_t>*, const AudioDeviceLinks& links) {
        auto opened = std::make_unique<TestDevice>(sound);
        device = opened.get();
        lostFd = links.lostFd;
        return opened;
    });
    ASSERT_TRUE(output.waitForDevice());
    EXPECT_TRUE(mem.sound.audible.load());
    platform.runSoundPlayer();  // handed over
    ASSERT_EQ(mem.sound.playerClock.load(), kPlayerOnDevice);
    // The device plays a second of the long tone (the program's clock
    // stands still meanwhile: whatever it says is the device's).
    std::vector<float> out(48000);
    device->stream.render(out.data(), out.size());
    const SoundSnapshot played = readSoundState(mem.sound);
    ASSERT_GT(played.ticksLeft, 0);

    // Gone: the output closes it and hands the player back.
    const std::uint64_t one = 1;
    ASSERT_EQ(write(lostFd, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    const std::int64_t giveUp = monotonicNs() + 2'000'000'000;
    while (mem.sound.playerClock.load() != kPlayerOnProgramClock && monotonicNs() < giveUp) usleep(1000);
    ASSERT_EQ(mem.sound.playerClock.load(), kPlayerOnProgramClock);
    EXPECT_FALSE(mem.sound.audible.load());
    // The program carries on with the same entry from the device's state,
    // on its own clock: the ticks left go down from there, not from where
    // the program last saw them.
    platform.runSoundPlayer();
    const SoundSnapshot back = readSoundState(mem.sound);
    EXPECT_EQ(back.queued, played.queued);
    EXPECT_LE(back.ticksLeft, played.ticksLeft);
    EXPECT_GT(back.ticksLeft, played.ticksLeft - 100);
    usleep(100'000);
    platform.runSoundPlayer();
    EXPECT_LT(readSoundState(mem.sound).ticksLeft, back.ticksLeft);
    // A new look is for the host to ask: none is made by itself.
    EXPECT_EQ(mem.sound.playerClock.load(), kPlayerOnProgramClock);
}

// A device whose server went while it opened (SDL's own PipeWire driver
// then says nothing): it never asks for a buffer, and is taken for gone by
// that silence as one that stops asking is, the player handed back.
TEST_F(ProgramClockTest, ADeviceThatNeverAsksForABufferHasGone) {
    struct NeverAsking : AudioDevice {
        void start() override {}
        std::int64_t lastAskedNs() const override { return 0; }
    };
    AudioOutput output(mem, [](SoundShared&, const std::atomic<std::uint32_t>*, const AudioDeviceLinks&) {
        return std::make_unique<NeverAsking>();
    });
    ASSERT_TRUE(output.waitForDevice());
    EXPECT_TRUE(mem.sound.audible.load());
    platform.runSoundPlayer();  // handed over
    ASSERT_EQ(mem.sound.playerClock.load(), kPlayerOnDevice);
    const std::int64_t giveUp = monotonicNs() + AudioOutput::kQuietNs + 5'000'000'000;
    while (mem.sound.playerClock.load() != kPlayerOnProgramClock && monotonicNs() < giveUp) usleep(10'000);
    EXPECT_EQ(mem.sound.playerClock.load(), kPlayerOnProgramClock);
    EXPECT_FALSE(mem.sound.audible.load());
}

// A device whose start waits on its server (SDL's lock of the device, held
// by a callback that waits): the host's loop asks the output at every
// bell and every sound due, and is never held up by it.
TEST_F(ProgramClockTest, ADeviceSlowToStartHoldsUpNoneOfTheHostsQuestions) {
    struct SlowToStart : AudioDevice {
        explicit SlowToStart(std::shared_future<void> released) : go(std::move(released)) {}
        void start() override { go.wait(); }
        std::int64_t lastAskedNs() const override { return 0; }
        std::shared_future<void> go;
    };
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    AudioOutput output(mem, [go](SoundShared&, const std::atomic<std::uint32_t>*, const AudioDeviceLinks&) {
        return std::make_unique<SlowToStart>(go);
    });
    usleep(50'000);  // in the device's start by then
    auto asked = std::async(std::launch::async, [&output] {
        EXPECT_FALSE(output.goneQuiet());  // nothing plays yet
        output.lookAgain();
    });
    const bool answered = asked.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    release.set_value();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(output.waitForDevice());
}

// A device gone whose closing waits on its server (one that stands still,
// SIGSTOP): the player is handed back and the bell is the display's again
// before it has closed, so the game's sounds keep their time meanwhile.
TEST_F(ProgramClockTest, ADeviceGoneIsLeftByThePlayerBeforeItCloses) {
    struct SlowToClose : AudioDevice {
        explicit SlowToClose(std::shared_future<void> released) : go(std::move(released)) {}
        void start() override {}
        void detach() override { detached = true; }
        ~SlowToClose() override { go.wait(); }
        std::shared_future<void> go;
        std::atomic<bool> detached{false};
    };
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    SlowToClose* device = nullptr;
    int lostFd = -1;
    AudioOutput output(mem, [&](SoundShared&, const std::atomic<std::uint32_t>*, const AudioDeviceLinks& links) {
        auto opened = std::make_unique<SlowToClose>(go);
        device = opened.get();
        lostFd = links.lostFd;
        return opened;
    });
    ASSERT_TRUE(output.waitForDevice());
    platform.runSoundPlayer();  // handed over
    ASSERT_EQ(mem.sound.playerClock.load(), kPlayerOnDevice);
    const std::uint64_t one = 1;
    ASSERT_EQ(write(lostFd, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    const std::int64_t giveUp = monotonicNs() + 5'000'000'000;
    while (mem.sound.playerClock.load() != kPlayerOnProgramClock && monotonicNs() < giveUp) usleep(1000);
    EXPECT_EQ(mem.sound.playerClock.load(), kPlayerOnProgramClock);
    EXPECT_FALSE(mem.sound.audible.load());
    EXPECT_TRUE(device->detached.load());  // before it was handed back
    release.set_value();
}

// A look that never ends (a sound server that accepts and never answers,
// met inside SDL where nothing can stop it): the end does not wait for it,
// and says the thread was left behind, so that what it runs stays loaded.
TEST_F(ProgramClockTest, TheEndLeavesBehindALookThatWillNotEnd) {
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto output = std::make_unique<AudioOutput>(mem,
                                                [release](SoundShared&, const std::atomic<std::uint32_t>*,
                                                          const AudioDeviceLinks&) -> std::unique_ptr<AudioDevice> {
                                                    while (!release->load()) usleep(1000);  // deaf to the stop
                                                    return nullptr;
                                                });
    usleep(50'000);
    EXPECT_FALSE(output->end());
    EXPECT_FALSE(mem.sound.audible.load());
    output.reset();
    release->store(true);  // the thread left behind ends by itself
}

// A device found as the session ends, whose closing then waits on its
// server: the end waits no longer for it than for a look.
TEST_F(ProgramClockTest, TheEndLeavesBehindADeviceThatWillNotClose) {
    struct SlowToClose : AudioDevice {
        explicit SlowToClose(std::shared_future<void> released) : go(std::move(released)) {}
        void start() override {}
        ~SlowToClose() override { go.wait(); }
        std::shared_future<void> go;
    };
    std::promise<void> release;
    std::shared_future<void> go = release.get_future().share();
    auto output = std::make_unique<AudioOutput>(
        mem, [go](SoundShared&, const std::atomic<std::uint32_t>*, const AudioDeviceLinks& links) {
            pollfd stop{links.stopFd, POLLIN, 0};
            poll(&stop, 1, -1);  // found just as the session ends
            return std::make_unique<SlowToClose>(go);
        });
    usleep(50'000);
    auto ended = std::async(std::launch::async, [&output] { return output->end(); });
    const bool answered = ended.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    release.set_value();
    ASSERT_TRUE(answered);
    EXPECT_FALSE(ended.get());
    output.reset();
}

// A look that is stopped ends with the session: the look given the stop
// descriptor ends at once, and the end is a clean one.
TEST_F(ProgramClockTest, TheEndStopsALookThatListens) {
    AudioOutput output(mem,
                       [](SoundShared&, const std::atomic<std::uint32_t>*,
                          const AudioDeviceLinks& links) -> std::unique_ptr<AudioDevice> {
                           pollfd stop{links.stopFd, POLLIN, 0};
                           poll(&stop, 1, -1);
                           return nullptr;
                       });
    usleep(50'000);
    EXPECT_TRUE(output.end());
}

}  // namespace
}  // namespace zel
