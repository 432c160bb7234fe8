// The player on the audio sample clock: entries start on the sample where
// their sound tick begins, and a stop-all fades the sound out within 1 ms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "console/sound/sound_queue.h"
#include "console/sound/sound_stream.h"

namespace zel {
namespace {

constexpr int kRate = 48000;

// The first sample at or after sound-tick boundary k.
std::uint64_t boundarySample(std::int64_t k) {
    const std::int64_t num = k * 2048 * kRate;
    return static_cast<std::uint64_t>((num + 1193182 - 1) / 1193182);
}

// The stream as the player: the program has handed it over.
SoundShared& handedOver(SoundShared& shared) {
    shared.playerClock.store(kPlayerOnDevice);
    return shared;
}

struct StreamTest : ::testing::Test {
    SoundShared shared;
    SoundStream stream{handedOver(shared), kRate};
    std::vector<std::pair<std::uint64_t, SoundEntry>> starts;
    void SetUp() override {
        stream.onEntryStart([this](std::uint64_t at, SoundEntry e) { starts.emplace_back(at, e); });
    }
    std::vector<float> render(std::size_t n) {
        std::vector<float> out(n);
        // Odd buffer sizes: the ticks must not depend on them.
        for (std::size_t at = 0; at < n; at += 77) stream.render(out.data() + at, std::min<std::size_t>(77, n - at));
        return out;
    }
};

TEST_F(StreamTest, EntriesStartOnTheSampleOfTheirTick) {
    appendEntry(shared, {338, 7});
    appendEntry(shared, {0, 5});
    appendEntry(shared, {13257, 660});
    const auto out = render(60'000);
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0].first, boundarySample(1));
    EXPECT_EQ(starts[1].first, boundarySample(8));
    EXPECT_EQ(starts[2].first, boundarySample(13));
    EXPECT_EQ(out[boundarySample(1) - 1], 0.0f);
    // The silence between the tones is silent once the fade is over.
    for (std::uint64_t i = boundarySample(8) + kRate / 1000; i < boundarySample(13); ++i) ASSERT_EQ(out[i], 0.0f) << i;
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, SquareWave::kLevel * 1.001f);
    EXPECT_GE(peak, SquareWave::kLevel * 0.99f);
}

TEST_F(StreamTest, StopAllFadesOutWithinAMillisecond) {
    appendEntry(shared, {13257, 660});
    appendEntry(shared, {338, 660});
    render(4800);
    const std::uint32_t request = requestStop(shared);
    const auto out = render(4800);
    EXPECT_TRUE(stopAcknowledged(shared, request));
    // The player sees the request at its next tick (83 samples at most),
    // then the fade takes 1 ms.
    for (std::size_t i = 83 + kRate / 1000; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
    // Softly, not with a click: the 90 Hz wave (flat for 266 samples
    // between its edges) passes through levels between full and nothing.
    int fading = 0;
    for (std::size_t i = 0; i < 83 + kRate / 1000; ++i) {
        const float a = std::fabs(out[i]);
        if (a > 0.1f * SquareWave::kLevel && a < 0.9f * SquareWave::kLevel) ++fading;
    }
    EXPECT_GE(fading, kRate / 1000 / 2);
    EXPECT_EQ(starts.size(), 1u);
}

}  // namespace
}  // namespace zel
