// The sound server end-to-end test's tool: records what parec reads from
// the sink's monitor with the time each piece arrived, and measures the
// recording against what the game should have sounded.
//
//   sound_recording now                     the monotonic clock, in ns
//   sound_recording record FILE TIMELINE    standard input (s16le mono
//                                           48000 Hz) into FILE; a line
//                                           "NS SAMPLES" into TIMELINE for
//                                           each piece read: when it came
//                                           and how many samples had come
//   sound_recording measure FILE TIMELINE EVENTS
//                                           EVENTS: lines "KIND NS", the
//                                           key that caused each sound
//                                           (kinds below) and when it was
//                                           pressed; prints each sound's
//                                           figures, exit status 1 when
//                                           one is out of its limit
//
// Kinds: correct9 / correct10 (3520 Hz sounding as 3530.1 Hz for 9 or 10
// sound ticks), bell (800 Hz, 0.1 s), miss (90 Hz for 660 ticks, then the
// reset tune's twelve 7-tick notes), siren (232 tones of 33 ticks rising
// 360 to 1510 Hz and falling back, the reset tune right after), menu (3000 Hz, 99
// ticks, queued as the program starts: heard from its place, at most
// whole).
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/audio_analysis.h"

namespace {

constexpr double kRate = 48000;
constexpr double kTickSeconds = 2048.0 / 1193182.0;
constexpr double kTick = kTickSeconds * kRate;  // samples
// From a key to its sound's first sample, at most (KEY_TO_SOUND_LIMIT_MS
// where the recording itself comes late).
double keyToSoundLimitMs() {
    const char* v = std::getenv("KEY_TO_SOUND_LIMIT_MS");
    return v != nullptr && *v != '\0' ? std::atof(v) : 40;
}

double soundingHz(double hz) { return 1193182.0 / std::floor(1193180.0 / hz); }

std::int64_t nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

int record(const char* file, const char* timeline) {
    std::FILE* out = std::fopen(file, "wb");
    std::FILE* times = std::fopen(timeline, "w");
    if (out == nullptr || times == nullptr) return 2;
    std::vector<char> buffer(4096);
    long long bytes = 0;
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n <= 0) break;
        const std::int64_t at = nowNs();
        std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), out);
        bytes += n;
        std::fprintf(times, "%lld %lld\n", static_cast<long long>(at), bytes / 2);
        std::fflush(out);
        std::fflush(times);
    }
    return std::fclose(out) == 0 && std::fclose(times) == 0 ? 0 : 2;
}

// When a sample of the recording was played: the time its piece arrived,
// less the samples after it in that piece (an upper bound, by the
// monitor's own delivery).
struct Timeline {
    std::vector<std::pair<std::int64_t, long long>> pieces;
    double playedNs(double sample) const {
        for (const auto& [at, total] : pieces)
            if (static_cast<double>(total) > sample)
                return static_cast<double>(at) - (static_cast<double>(total) - sample) / kRate * 1e9;
        return -1;
    }
    // The sample played at a time (the first piece after it).
    double sampleAt(std::int64_t ns) const {
        for (const auto& [at, total] : pieces)
            if (at >= ns) return static_cast<double>(total) - static_cast<double>(at - ns) / 1e9 * kRate;
        return -1;
    }
};

int failures = 0;
void check(bool ok, const char* what, double got, const char* limit) {
    if (!ok) {
        std::printf("  FAIL: %s %.3f (%s)\n", what, got, limit);
        ++failures;
    }
}

// A tone's steadiness: the spread of the periods between rising zero
// crossings against their mean (a lost or late buffer, a phase jump, shows
// as one period far off).
double worstPeriodError(const std::vector<double>& crossings) {
    if (crossings.size() < 3) return 0;
    const double mean = (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
    double worst = 0;
    for (std::size_t i = 1; i < crossings.size(); ++i)
        worst = std::max(worst, std::fabs(crossings[i] - crossings[i - 1] - mean) / mean);
    return worst;
}

struct Sound {
    std::string kind;
    std::int64_t keyNs = 0;
};

// One steady tone burst: frequency, length, steadiness, key to sound.
void measureTone(const std::vector<float>& x, const zel::Burst& b, double hz, double ticks, const char* name,
                 double keyToSoundMs) {
    const auto crossings = zel::risingCrossings(x, b.start, b.end);
    const double measured = zel::crossingFrequency(crossings, b.start, b.end, kRate);
    const double length = (b.end - b.start) / kRate * 1000;
    const double steadiness = worstPeriodError(crossings);
    std::printf("  %-10s %9.2f Hz (sounding %.2f), %8.2f ms (%.0f ticks: %.2f ms), periods within %.1f %%", name,
                measured, soundingHz(hz), length, ticks, ticks * kTickSeconds * 1000, steadiness * 100);
    if (keyToSoundMs >= 0) std::printf(", key to sound %.1f ms", keyToSoundMs);
    std::printf("\n");
    check(std::fabs(measured / soundingHz(hz) - 1) <= 0.01, "frequency off by more than 1 %:", measured, name);
    check(std::fabs(length - ticks * kTickSeconds * 1000) <= kTickSeconds * 1000,
          "length off by more than a tick:", length, name);
    check(steadiness < 0.25, "a period off by a quarter (a gap or a phase jump):", steadiness, name);
    if (keyToSoundMs >= 0)
        check(keyToSoundMs <= keyToSoundLimitMs(), "key to sound over its limit:", keyToSoundMs, name);
}

// The reset tune: twelve notes of 7 ticks, C to B of octave 5, from the
// burst's start.
void measureResetTune(const std::vector<float>& x, const zel::Burst& b) {
    const double notes[] = {2093, 2218, 2350, 2489, 2637, 2794, 2960, 3136, 3323, 3520, 3730, 3951};
    std::vector<zel::ExpectedTone> tones;
    for (double hz : notes) tones.push_back({soundingHz(hz), 7});
    const auto crossings = zel::risingCrossings(x, b.start, b.end);
    const auto starts = zel::measuredStarts(crossings, tones, b.start, kTick, kRate);
    const double length = (b.end - b.start) / kRate * 1000;
    double worstHz = 0, worstStart = 0;
    for (std::size_t i = 0; i < tones.size(); ++i) {
        const double from = b.start + static_cast<double>(i) * 7 * kTick + kTick;
        const double hz = zel::crossingFrequency(crossings, from, from + 5 * kTick, kRate);
        worstHz = std::max(worstHz, std::fabs(hz / tones[i].hz - 1));
        if (starts[i] >= 0)
            worstStart = std::max(worstStart, std::fabs(starts[i] - (b.start + static_cast<double>(i) * 7 * kTick)));
    }
    std::printf(
        "  reset tune %8.2f ms (84 ticks: %.2f ms), notes within %.2f %% of their frequency, "
        "each starting within %.2f ms of its tick\n",
        length, 84 * kTickSeconds * 1000, worstHz * 100, worstStart / kRate * 1000);
    check(std::fabs(length - 84 * kTickSeconds * 1000) <= kTickSeconds * 1000, "reset tune's length:", length, "");
    check(worstHz <= 0.01, "a note of the reset tune off by more than 1 %:", worstHz * 100, "");
    check(worstStart <= kTick, "a note of the reset tune off its tick by more than a tick:", worstStart / kRate * 1000,
          "");
}

// The siren: 232 tones of 33 ticks, 360 to 1510 Hz and back, and the reset
// tune right after it in the same burst: the game, playing in the
// background by then, waits its two seconds while the last tones still
// sound and queues the tune behind them.
void measureSiren(const std::vector<float>& x, const zel::Burst& b, double keyToSoundMs) {
    const auto crossings = zel::risingCrossings(x, b.start, b.end);
    const double length = (b.end - b.start) / kRate - 84 * kTickSeconds;
    double worstHz = 0;
    for (int i = 0; i < 232; ++i) {
        const double hz = i < 116 ? 360 + 10 * i : 1510 - 10 * (i - 116);
        const double from = b.start + i * 33 * kTick + 4 * kTick;
        const double measured = zel::crossingFrequency(crossings, from, from + 25 * kTick, kRate);
        worstHz = std::max(worstHz, std::fabs(measured / soundingHz(hz) - 1));
    }
    std::printf(
        "  siren      %8.4f s before the reset tune (7656 ticks: %.4f s), tones within %.2f %% of their frequency, "
        "key to sound %.1f ms\n",
        length, 7656 * kTickSeconds, worstHz * 100, keyToSoundMs);
    check(std::fabs(length - 7656 * kTickSeconds) <= kTickSeconds, "siren's length:", length, "");
    check(worstHz <= 0.01, "a tone of the siren off by more than 1 %:", worstHz * 100, "");
    check(keyToSoundMs <= keyToSoundLimitMs(), "key to sound over its limit:", keyToSoundMs, "siren");
    measureResetTune(x, zel::Burst{b.start + 7656 * kTick, b.end});
}

int measure(const char* file, const char* timelineFile, const char* eventsFile) {
    const std::vector<float> x = zel::readS16File(file);
    Timeline timeline;
    {
        std::ifstream in(timelineFile);
        long long at = 0, total = 0;
        while (in >> at >> total) timeline.pieces.emplace_back(at, total);
    }
    std::vector<Sound> sounds;
    {
        std::ifstream in(eventsFile);
        Sound s;
        long long at = 0;
        while (in >> s.kind >> at) {
            s.keyNs = at;
            sounds.push_back(s);
        }
    }
    // Bursts: apart by 5 ms of silence or more (the sounds' own pauses are
    // longer; a lost buffer inside one is 10 ms and shows as a burst too
    // many or too short).
    const auto bursts = zel::findBursts(x, 0.5f * 0.25f, static_cast<std::size_t>(kRate * 0.005));
    std::printf("%zu samples (%.2f s), %zu sounds\n", x.size(), static_cast<double>(x.size()) / kRate, bursts.size());
    std::size_t next = 0;
    for (const Sound& s : sounds) {
        const double keySample = timeline.sampleAt(s.keyNs);
        while (next < bursts.size() && bursts[next].end < keySample) ++next;
        if (next >= bursts.size()) {
            std::printf("  FAIL: no sound after the key of %s\n", s.kind.c_str());
            ++failures;
            continue;
        }
        const zel::Burst& b = bursts[next++];
        const double keyToSound = (timeline.playedNs(b.start) - static_cast<double>(s.keyNs)) / 1e6;
        if (s.kind == "correct9" || s.kind == "correct10") {
            measureTone(x, b, 3520, s.kind == "correct9" ? 9 : 10, s.kind.c_str(), keyToSound);
        } else if (s.kind == "bell") {
            measureTone(x, b, 800, 0.1 / kTickSeconds, "bell", keyToSound);
        } else if (s.kind == "miss" || s.kind == "siren") {
            if (s.kind == "siren") {
                measureSiren(x, b, keyToSound);
                continue;
            }
            // The reset tune follows after the two seconds' wait.
            measureTone(x, b, 90, 660, "90 Hz", keyToSound);
            if (next < bursts.size())
                measureResetTune(x, bursts[next++]);
            else
                check(false, "no reset tune after", 0, s.kind.c_str());
        } else if (s.kind == "menu") {
            // Queued as the menu started, perhaps before the device opened:
            // what is heard is its end, at its place, never more than all.
            const auto crossings = zel::risingCrossings(x, b.start, b.end);
            const double measured = zel::crossingFrequency(crossings, b.start, b.end, kRate);
            const double length = (b.end - b.start) / kRate * 1000;
            const double endAfterStart = (timeline.playedNs(b.end) - static_cast<double>(s.keyNs)) / 1e6;
            std::printf(
                "  menu tone  %9.2f Hz (sounding %.2f), %8.2f ms heard of 99 ticks (%.2f ms), "
                "ending %.1f ms after the program started\n",
                measured, soundingHz(3000), length, 99 * kTickSeconds * 1000, endAfterStart);
            check(std::fabs(measured / soundingHz(3000) - 1) <= 0.01, "menu tone's frequency:", measured, "");
            check(length <= 100 * kTickSeconds * 1000, "the menu tone heard longer than it is (doubled):", length, "");
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "now") == 0) {
        std::printf("%lld\n", static_cast<long long>(nowNs()));
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "record") == 0) return record(argv[2], argv[3]);
    if (argc == 5 && std::strcmp(argv[1], "measure") == 0) return measure(argv[2], argv[3], argv[4]);
    std::fprintf(stderr, "usage: %s now | record FILE TIMELINE | measure FILE TIMELINE EVENTS\n", argv[0]);
    return 2;
}
