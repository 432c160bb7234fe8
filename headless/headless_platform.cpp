/*
 * Runs the console on simulated time. The clock moves only through advanceTo, which takes the
 * sound player along, so keys, bells and sounds share one time line. Waiting for input plays the
 * script forward to the next key or to the deadline, whichever comes first.
 */
#include "headless/headless_platform.h"

#include "console/keyboard.h"
#include "console/program_error.h"
#include "console/sound/sound_clock.h"

namespace zel {

namespace {
constexpr std::int64_t kNsPerMs = 1'000'000;
// The console bell: a short tone.
constexpr std::int64_t kBellNs = 100 * kNsPerMs;
}  // namespace

HeadlessPlatform::HeadlessPlatform() = default;

TimeOfDay HeadlessPlatform::timeOfDay() {
    // Ten million nanoseconds make one hundredth, and the remainder wraps the clock at midnight.
    // From the 09:00 base, 90 seconds on, cs is 3240000 + 9000 = 3249000, which splits into
    // 09:01:30.00.
    const std::int64_t cs = (dayBaseCs_ + now_ / 10'000'000) % (24LL * 360000);
    TimeOfDay t;
    t.hours = static_cast<int>(cs / 360000);
    t.minutes = static_cast<int>(cs / 6000 % 60);
    t.seconds = static_cast<int>(cs / 100 % 60);
    t.hundredths = static_cast<int>(cs % 100);
    return t;
}

void HeadlessPlatform::setTimeOfDay(TimeOfDay t) {
    const std::int64_t cs = t.hours * 360000LL + t.minutes * 6000LL + t.seconds * 100LL + t.hundredths;
    // Taking off the time already run makes timeOfDay return t at this very moment.
    dayBaseCs_ = cs - now_ / 10'000'000;
}

void HeadlessPlatform::press(KeyPress key) { deliverKey(mem_, key); }

void HeadlessPlatform::waitForInput(std::uint32_t seen, std::int64_t deadlineNs) {
    if (mem_.pressCount.load() != seen || mem_.inputEnded.load()) return;
    if (deadlineNs >= 0 && now_ >= deadlineNs) return;
    while (!script_.empty()) {
        Scripted& next = script_.front();
        const std::int64_t arrival = now_ + next.delayNs;
        if (deadlineNs >= 0 && arrival > deadlineNs) {
            // The key is not due yet and keeps the rest of its delay: 500 ms against a deadline
            // 200 ms away leaves 300 ms for later waits.
            next.delayNs = arrival - deadlineNs;
            advanceTo(deadlineNs);
            return;
        }
        advanceTo(arrival);
        // Copied because next refers into the deque and dies with pop_front.
        const Scripted ev = next;
        script_.pop_front();
        if (ev.isKey) {
            press(ev.key);
            return;
        }
    }
    if (deadlineNs >= 0)
        advanceTo(deadlineNs);
    else
        mem_.inputEnded.store(true);
}

void HeadlessPlatform::sleepUntil(std::int64_t deadlineNs) { advanceTo(deadlineNs); }

void HeadlessPlatform::bell() {
    ++bells_;
    bellTimes_.push_back(now_);
    advanceTo(now_ + kBellNs);
}

void HeadlessPlatform::advanceTo(std::int64_t ns) {
    // The clock never runs backwards, so a deadline already past changes nothing.
    if (ns < now_) return;
    // A stop asked for since the last move was asked for at now_.
    const bool stopped = player_.runTo(ns, [this](std::int64_t atNs, const PlayerState& state) {
        if (state.ticksLeft > 0) soundLog_.push_back(SoundStart{atNs, {state.divisor, state.ticksLeft}});
    });
    if (stopped) soundStops_.push_back(now_);
    now_ = ns;
}

void HeadlessPlatform::execProgram(std::string_view name) {
    // Thrown before the name is recorded, so started_ holds no missing program.
    if (missing_.contains(name)) throw ProgramError(kFileNotFound);
    started_.emplace_back(name);
    throw ProgramSwitched(std::string(name));
}

void HeadlessPlatform::scriptKey(KeyPress key, std::int64_t delayMs) {
    script_.push_back(Scripted{key, true, delayMs * kNsPerMs});
}

void HeadlessPlatform::scriptText(std::string_view text, std::int64_t delayMs) {
    for (char c : text) {
        scriptKey(key(c), delayMs);
        // Only the first character waits; the rest follow without delay.
        delayMs = 0;
    }
}

void HeadlessPlatform::scriptPause(std::int64_t delayMs) {
    script_.push_back(Scripted{KeyPress{}, false, delayMs * kNsPerMs});
}

void HeadlessPlatform::typeAhead(KeyPress key) { press(key); }

}  // namespace zel
