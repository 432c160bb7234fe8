// Waits counted in clock ticks, random numbers and their seeding from the
// clock, and the fatal-error stop.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/program_error.h"
#include "console/screen_text.h"
#include "headless/headless_platform.h"
#include "services/program_main.h"

namespace zel {
namespace {

// Tests timed waits, the random generator and how a program body ends, all on the headless
// platform's simulated clock and scripted keys, so no test depends on real time. The wait tests
// share a fixture whose console is built on its platform, which must stay declared first; the
// others build their own pair.
struct TimeTest : ::testing::Test {
    HeadlessPlatform platform;
    Console con{platform};
    void startAtTick(std::int64_t tick) { platform.advanceMs(0), advanceTo(tickStartNs(tick)); }
    void advanceTo(std::int64_t ns) { platform.sleepUntil(ns); }
};

TEST_F(TimeTest, WaitSecondsCountsClockTicks) {
    // At about 18.2 ticks a second the counts are rounded to the nearest tick: 3 seconds is 54.6
    // ticks and gives 55, where cutting off would give 54.
    const std::pair<int, int> cases[] = {{1, 18}, {2, 36}, {3, 55}, {5, 91}, {10, 182}};
    for (const auto& [seconds, ticks] : cases) {
        SCOPED_TRACE(seconds);
        // Starting exactly on a tick boundary keeps a partly elapsed tick out of the count.
        const std::int64_t start = ticksAt(platform.nowNs()) + 1;
        advanceTo(tickStartNs(start));
        con.waitSeconds(seconds);
        EXPECT_EQ(ticksAt(platform.nowNs()) - start, ticks);
    }
}

TEST_F(TimeTest, AKeyPressedDuringTheWaitEndsItAndStaysQueued) {
    platform.scriptPause(1000);
    platform.scriptText("7");
    con.waitSeconds(3);
    // The clock stops at the moment of the key press, well short of three seconds.
    EXPECT_EQ(platform.nowNs(), 1'000'000'000);
    EXPECT_EQ(con.readKey(), "7");
}

TEST_F(TimeTest, KeysAlreadyWaitingDoNotEndTheWait) {
    platform.typeAhead(KeyPress{'5', 0});
    con.waitSeconds(2);
    // Two seconds is 36 ticks, about 1.98 s, so the bound sits slightly below the nominal time.
    EXPECT_GE(platform.nowNs(), 1'900'000'000);
    EXPECT_EQ(con.readKey(), "5");
    EXPECT_EQ(con.readKey(), "");
}

TEST_F(TimeTest, InputThatHasEndedEndsTheWait) {
    EXPECT_THROW(con.waitForKey(), InputEnded);
    con.waitSeconds(3);  // returns instead of waiting on a clock nobody moves
    // A wait of zero seconds reports the ended input, unlike the timed wait above.
    EXPECT_THROW(con.waitSeconds(0), InputEnded);
}

TEST(Random, SequenceFromTheStartState) {
    HeadlessPlatform platform;
    Console con(platform);
    // The result is the 24-bit state divided by 2^24, which a float holds exactly, so comparing
    // for equality is sound.
    EXPECT_EQ(con.randomUnit(), 11837123.0f / 16777216.0f);
    EXPECT_EQ(con.randomUnit(), 8949370.0f / 16777216.0f);
    EXPECT_EQ(con.randomState(), 8949370u);
}

TEST(Random, ReseedMixesTheClockIntoBits8To23) {
    struct Case {
        TimeOfDay t;
        std::uint32_t before, after;
    };
    const Case cases[] = {
        {{9, 30, 15, 25}, 327680, 15992832},
        {{13, 7, 42, 37}, 0x12, 5450770},
        {{0, 0, 0, 0}, 0x12, 0x12},
    };
    // The low byte survives reseeding: 0x12 becomes 5450770, which is 0x532C12. At midnight the
    // clock adds nothing and the state stays as it was.
    for (const auto& c : cases) {
        HeadlessPlatform platform;
        Console con(platform);
        platform.setTimeOfDay(c.t);
        con.setRandomState(c.before);
        con.reseedFromClock();
        EXPECT_EQ(con.randomState(), c.after) << c.t.hours << ":" << c.t.minutes;
    }
}

TEST(FatalStop, ShowsTheMessageWaitsForAKeyAndReportsIt) {
    HeadlessPlatform platform;
    Console con(platform);
    // This key answers the prompt that follows the error message; the script being done at the end
    // shows it was consumed.
    platform.scriptText("x");
    const int status = runProgramBody(con, [](Console&) { throw ProgramError(kFileNotFound); });
    EXPECT_EQ(status, 1);
    const std::string screen = pageText(platform.memory(), 0);
    EXPECT_NE(screen.find("File not found"), std::string::npos);
    EXPECT_NE(screen.find("Hit any key to return to system"), std::string::npos);
    EXPECT_EQ(platform.fatalReport(), "File not found");
    EXPECT_TRUE(platform.scriptDone());
}

TEST(FatalStop, InputThatEndsEndsTheProgramAsEscDoes) {
    HeadlessPlatform platform;
    Console con(platform);
    const int status = runProgramBody(con, [](Console& c) {
        c.setColor(2, 4);
        c.clearScreen();
        c.waitForKey();
    });
    EXPECT_EQ(status, 0);
    // The body left colour 2 on 4, so finding 7 on 0 shows that the screen was reset on the way
    // out.
    EXPECT_EQ(cellAt(platform.memory(), 0, 12, 12).attr, makeAttr(7, 0, false));
}

}  // namespace
}  // namespace zel
