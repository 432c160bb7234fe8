// The speaker on the headless clock: when playTune, playTone and beep wait,
// what the player starts and when, and stop-all.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/console.h"
#include "console/program_error.h"
#include "console/sound/pitch.h"
#include "console/sound/sound_clock.h"
#include "console/sound/sound_queue.h"
#include "console/sound/sound_waits.h"
#include "headless/headless_platform.h"

namespace zel {
namespace {

// Twelve legato notes in the background, a whole octave of semitones. Its ML and MB stay in force
// for tunes played later on the same console.
constexpr const char* kResetTune = "MBT255MLL64O5CC#DD#EFF#GG#AA#B";
// Sets only length and tempo, so its articulation and play mode are whatever the console had
// before: 9 ticks in normal, 10 in legato.
constexpr const char* kCorrectTune = "L64T200N70";

struct SpeakerTest : ::testing::Test {
    HeadlessPlatform platform;
    Console con{platform};

    // Sound-tick boundary k of the headless clock.
    static std::int64_t at(std::int64_t k) { return soundTickStartNs(k); }
    std::int64_t now() { return platform.nowNs(); }
    SoundSnapshot state() { return readSoundState(platform.memory().sound); }
    const std::vector<SoundStart>& log() { return platform.soundLog(); }
    // A minute of headless time outlasts every sequence that is played out with it; the longest,
    // the siren, takes about 13 s.
    void playOut() { platform.advanceMs(60'000); }
};

TEST_F(SpeakerTest, ThreeForegroundTonesTheThirdWaitsTillTheFirstHasOneTickLeft) {
    con.playTone(440, 20);
    con.playTone(440, 20);
    EXPECT_EQ(now(), 0);  // the first two return at once
    con.playTone(440, 20);
    // The first tone started at boundary 1 and lasts 660 ticks.
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log()[0].atNs, at(1));
    EXPECT_EQ(log()[0].entry, (SoundEntry{speakerDivisor(440), 660}));
    // The tone runs from boundary 1 to 661, so its last tick begins at 660. That is where the
    // third call returns, with the second and third tones still queued.
    EXPECT_EQ(now(), at(1 + 659));
    EXPECT_EQ(state().ticksLeft, 1);
    EXPECT_EQ(state().queued, 2);

    playOut();
    ASSERT_EQ(log().size(), 3u);
    EXPECT_EQ(log()[1].atNs, at(661));  // no gap between the tones
    EXPECT_EQ(log()[2].atNs, at(1321));
}

TEST_F(SpeakerTest, CorrectTuneBeforeAndAfterTheResetTune) {
    con.playTune(kCorrectTune);  // normal, foreground: returns at once with the player idle
    EXPECT_EQ(now(), 0);
    playOut();
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log()[0].entry, (SoundEntry{speakerDivisor(3520), 9}));

    const std::int64_t t0 = now();
    con.playTune(kResetTune);
    EXPECT_EQ(now(), t0);
    playOut();
    ASSERT_EQ(log().size(), 13u);
    // log()[1] is the first note of the reset tune, because entry 0 belongs to the correct tune
    // before it. Note i therefore starts 7 x (i - 1) ticks after it.
    for (std::size_t i = 2; i < 13; ++i) EXPECT_EQ(log()[i].atNs, at(soundTicksAt(log()[1].atNs) + 7 * (i - 1)));
    const int hz[] = {2093, 2218, 2350, 2489, 2637, 2794, 2960, 3136, 3323, 3520, 3730, 3951};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(log()[1 + i].entry, (SoundEntry{speakerDivisor(hz[i]), 7})) << i;

    const std::int64_t t1 = now();
    con.playTune(kCorrectTune);
    EXPECT_EQ(now(), t1);
    playOut();
    ASSERT_EQ(log().size(), 14u);
    EXPECT_EQ(log()[13].entry, (SoundEntry{speakerDivisor(3520), 10}));
}

TEST_F(SpeakerTest, SilencesDoNotCountAsWaitingTones) {
    // Three normal quarter notes: each a tone of 262 ticks and a silence of
    // 37. The call is held until D has started and has one tick left.
    con.playTune("CDE");
    // C starts at boundary 1, its silence at 263 and D at 300, so D's last tick begins at 561. E
    // is still queued when the call returns.
    EXPECT_EQ(now(), at(1 + 262 + 37 + 261));
}

// mode is a tune holding nothing but a play mode, which then governs the playTone calls that
// follow.
struct SirenCase {
    const char* mode;
    int queuedAtReturn;
    int ticksLeftAtReturn;
};

class SirenTest : public SpeakerTest, public ::testing::WithParamInterface<SirenCase> {};

TEST_P(SirenTest, TheProgramLeavesTheSweepLoopAheadOfTheSound) {
    con.playTune(GetParam().mode);
    // Each loop makes 116 calls, 232 in all. The pitch is f + 10, so the sweep peaks at 1510 Hz in
    // entry 115 and ends on 360 Hz in entry 231.
    for (int f = 350; f <= 1500; f += 10) con.playTone(f + 10, 1);
    for (int f = 1500; f >= 350; f -= 10) con.playTone(f + 10, 1);
    EXPECT_EQ(state().queued, GetParam().queuedAtReturn);
    EXPECT_EQ(state().ticksLeft, GetParam().ticksLeftAtReturn);

    playOut();
    ASSERT_EQ(log().size(), 232u);
    const std::int64_t first = soundTicksAt(log()[0].atNs);
    // Starts exactly 33 ticks apart mean no gaps, so both modes sound the same and differ only in
    // how far the program runs ahead.
    for (std::size_t i = 0; i < 232; ++i) ASSERT_EQ(log()[i].atNs, at(first + 33 * static_cast<std::int64_t>(i))) << i;
    EXPECT_EQ(log()[115].entry.divisor, speakerDivisor(1510));
    EXPECT_EQ(log()[231].entry.divisor, speakerDivisor(360));
    // 232 x 33 ticks: 13.1 s.
    EXPECT_NEAR(232 * 33 * kSoundTickSeconds, 13.14, 0.01);
}

// In the background the last call waits for a place among the 38. One comes free just as a tone
// starts, so that tone has all 33 ticks left. In the foreground the call returns on the last tick
// of the sounding tone, with two queued.
INSTANTIATE_TEST_SUITE_P(Modes, SirenTest, ::testing::Values(SirenCase{"MB", 38, 33}, SirenCase{"MF", 2, 1}));

TEST_F(SpeakerTest, BeepAfterABackgroundTuneRingsWhenTheLastToneHasEnded) {
    con.playTune(kResetTune);
    // beep waits for the sound to end even though the tune plays in the background: the last of
    // the twelve notes ends at boundary 1 + 84 = 85.
    con.beep();
    ASSERT_EQ(log().size(), 12u);
    ASSERT_EQ(platform.bellTimesNs().size(), 1u);
    EXPECT_EQ(platform.bellTimesNs()[0], at(1 + 12 * 7));
    EXPECT_FALSE(con.speaker().playing());
}

TEST_F(SpeakerTest, WaitSecondsNeitherStopsNorDelaysTheSound) {
    con.playTune("MB");
    for (int i = 0; i < 3; ++i) con.playTone(500 + 100 * i, 20);
    con.waitSeconds(1);
    EXPECT_TRUE(con.speaker().playing());
    // The key arrives during the second wait and cuts it short. The three tones end at boundary
    // 1981, about 3.4 s in, so a full wait until 4 s would make the final check on now() fail.
    platform.scriptKey(HeadlessPlatform::key('5'), 300);
    con.waitSeconds(3);
    EXPECT_EQ(con.readKey(), "5");
    con.speaker().waitUntilSilent();
    ASSERT_EQ(log().size(), 3u);
    EXPECT_EQ(log()[1].atNs, at(661));
    EXPECT_EQ(log()[2].atNs, at(1321));
    EXPECT_EQ(now(), at(1981));
}

TEST_F(SpeakerTest, StopAllDropsTheQueueAndSilencesAtOnce) {
    con.playTune("MB");
    for (int i = 0; i < 20; ++i) con.playTone(800, 1);
    // A tone of 33 ticks lasts about 57 ms, so 100 ms falls within the second one. All twenty fit
    // in the queue, so no call has moved the clock before this.
    platform.advanceMs(100);  // the second tone sounds
    ASSERT_EQ(log().size(), 2u);
    const std::int64_t stoppedAt = now();
    con.speaker().stopAll();
    EXPECT_FALSE(con.speaker().playing());
    ASSERT_EQ(platform.soundStopTimesNs().size(), 1u);
    EXPECT_EQ(platform.soundStopTimesNs()[0], stoppedAt);
    EXPECT_LE(now() - stoppedAt, at(1));  // the player confirmed within a tick
    playOut();
    EXPECT_EQ(log().size(), 2u);
}

TEST_F(SpeakerTest, HandingOverStopsTheSoundAndTheNextProgramStartsAfresh) {
    con.playTune(kResetTune);
    // About 29 of the tune's 84 ticks have passed, so there are still notes in the queue for the
    // handover to drop.
    platform.advanceMs(50);
    EXPECT_THROW(con.runProgram("zelpick"), ProgramSwitched);
    EXPECT_FALSE(con.speaker().playing());
    const std::size_t played = log().size();
    playOut();
    EXPECT_EQ(log().size(), played);

    // The new console shares the platform, and with it the sound queue and the log, but starts
    // with its own default music state. That is why the note below lasts 9 ticks again and not the
    // 10 of legato.
    Console next{platform};
    EXPECT_EQ(next.speaker().musicState(), MusicState{});
    const std::int64_t t0 = now();
    next.playTune(kCorrectTune);  // foreground and normal again
    playOut();
    ASSERT_EQ(log().size(), played + 1);
    EXPECT_EQ(log().back().entry.ticks, 9);
    // A note queued between two boundaries starts at the next one.
    EXPECT_EQ(log().back().atNs, at(soundTicksAt(t0) + 1));
}

TEST_F(SpeakerTest, OutOfRangeTonesAreIllegalFunctionCalls) {
    const std::pair<double, double> bad[] = {
        {36, 1}, {1, 1}, {0, 1}, {32768, 1}, {440, 0}, {440, -1}, {440, std::nan("")}};
    for (auto [hz, ticks] : bad) {
        try {
            con.playTone(hz, ticks);
            ADD_FAILURE() << hz << " Hz, " << ticks << " ticks accepted";
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.code(), kIllegalFunctionCall);
        }
    }
    // The lowest and highest pitch allowed. The log then holds just these two, so the refused
    // calls above queued nothing.
    con.playTone(37, 1);
    con.playTone(32767, 0.5);
    playOut();
    ASSERT_EQ(log().size(), 2u);
    EXPECT_EQ(log()[1].entry, (SoundEntry{36, 16}));
}

// The length rule caps a tone at 65535 sound ticks: a longer duration plays
// for that long instead of being refused.
TEST_F(SpeakerTest, ATooLongToneIsCappedAt65535SoundTicks) {
    // 1985 is the last whole duration under the cap: 1986 would give 43692 + 21846 = 65538 ticks.
    const double durations[] = {1985, 1986, 65535, 65536, 1e30, std::numeric_limits<double>::infinity()};
    for (const double ticks : durations) {
        con.playTone(440, ticks);
        // A capped tone lasts about 112 s, longer than playOut() advances the clock.
        platform.advanceMs(120'000);  // each plays out before the next
    }
    ASSERT_EQ(log().size(), std::size(durations));
    EXPECT_EQ(log()[0].entry, (SoundEntry{speakerDivisor(440), 65505}));  // 43670 + 21835, under the cap
    for (std::size_t i = 1; i < log().size(); ++i) EXPECT_EQ(log()[i].entry.ticks, 65535) << durations[i];
}

}  // namespace
}  // namespace zel
