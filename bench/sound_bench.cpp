// Speed of the speaker's parts, and the speaker script rendered on the
// sample clock with its figures as counters (no device, no real time).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/sample_clock_platform.h"
#include "bench/speaker_script.h"
#include "console/sound/sound_queue.h"
#include "console/sound/tune_reader.h"
#include "console/speaker.h"
#include "headless/headless_platform.h"

namespace zel {
namespace {

void BM_ReadResetTune(benchmark::State& state) {
    for (auto _ : state) {
        MusicState music;
        int n = 0;
        readTune("MBT255MLL64O5CC#DD#EFF#GG#AA#B", music, [&](NotePart) { ++n; });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_ReadResetTune);

// One second of the siren's sound at 48 kHz: the audio callback's work.
void BM_RenderOneSecond(benchmark::State& state) {
    ConsoleMemory memory;
    memory.sound.playerClock.store(kPlayerOnDevice);
    SoundStream stream(memory.sound, 48000);
    std::vector<float> out(48000);
    std::uint16_t divisor = 3000;
    for (auto _ : state) {
        while (appendEntry(memory.sound, SoundEntry{divisor, 33}))
            divisor = static_cast<std::uint16_t>(divisor % 3000 + 700);
        stream.render(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 48000);
}
BENCHMARK(BM_RenderOneSecond)->Unit(benchmark::kMicrosecond);

// The whole siren through the speaker on the headless clock.
void BM_HeadlessSiren(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessPlatform platform;
        Speaker speaker(platform);
        speaker.playTune("MB");
        for (int f = 350; f <= 1500; f += 10) speaker.playTone(f + 10, 1);
        for (int f = 1500; f >= 350; f -= 10) speaker.playTone(f + 10, 1);
        speaker.waitUntilSilent();
    }
}
BENCHMARK(BM_HeadlessSiren)->Unit(benchmark::kMicrosecond);

// The speaker script on the sample clock; its figures become counters.
void BM_SpeakerScriptFigures(benchmark::State& state) {
    SpeakerFigures figures;
    for (auto _ : state) {
        SampleClockPlatform platform;
        {
            Speaker speaker(platform);
            playSpeakerScript(speaker, platform);
        }
        figures = measureSpeakerScript(platform.samples(), SampleClockPlatform::kRate);
    }
    if (!figures.withinLimits()) state.SkipWithError("figures out of limits");
    state.counters["reset_tune_ms"] = figures.resetTuneMs;
    state.counters["correct_before_ms"] = figures.correctBeforeMs;
    state.counters["correct_after_ms"] = figures.correctAfterMs;
    state.counters["hz_3520_sounds"] = figures.tone3520Hz;
    state.counters["tone_90_s"] = figures.tone90Seconds;
    state.counters["siren_s"] = figures.sirenSeconds;
    state.counters["reset_worst_start_ms"] = figures.resetWorstStartMs;
    state.counters["siren_worst_start_ms"] = figures.sirenWorstStartMs;
}
BENCHMARK(BM_SpeakerScriptFigures)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
