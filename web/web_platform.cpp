/*
 * Runs the console on the page's clock, with the sound player driven from inside the waits. Each
 * wait loops: advance the player, test its own end conditions, then sleep until the nearest
 * deadline or sound change. A wake-up therefore proves nothing by itself, and the conditions are
 * tested again.
 */
#include "web/web_platform.h"

#include <algorithm>
#include <ctime>

#include "console/keyboard.h"
#include "console/program_error.h"
#include "console/sound/sound_clock.h"
#include "services/local_time.h"
#include "web/page_calls.h"

namespace zel {
namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
// The console bell: a short tone.
constexpr std::int64_t kBellNs = 100 * kNsPerMs;

}  // namespace

WebPlatform::WebPlatform() = default;

std::int64_t WebPlatform::nowNs() { return static_cast<std::int64_t>(page::nowMs() * 1e6); }

TimeOfDay WebPlatform::timeOfDay() { return localTimeOfDay(); }

void WebPlatform::runPlayer() {
    player_.runTo(nowNs(), [this](std::int64_t atNs, const PlayerState& state) {
        // Only a change of divisor is passed on, stamped with the time it was due, even when this
        // runs later.
        if (state.divisor == sounding_) return;
        sounding_ = state.divisor;
        page::speaker(static_cast<double>(atNs) / 1e6, sounding_);
    });
}

void WebPlatform::sleepTill(std::int64_t deadlineNs, bool keyWakes) {
    // With no deadline (-1) and a sound change due at 5 ms, wake becomes 5 ms; with neither it
    // stays negative.
    std::int64_t wake = deadlineNs;
    // The player's next change goes to the page when it is due.
    if (const std::int64_t next = player_.nextChangeNs(); next >= 0) wake = wake < 0 ? next : std::min(wake, next);
    const std::int64_t now = nowNs();
    // A time already past is raised to 0, because a negative timeout would mean sleeping without
    // limit.
    page::sleep(wake < 0 ? -1.0 : static_cast<double>(std::max<std::int64_t>(0, wake - now)) / 1e6, keyWakes);
}

void WebPlatform::waitForInput(std::uint32_t seen, std::int64_t deadlineNs) {
    for (;;) {
        runPlayer();
        if (mem_.pressCount.load(std::memory_order_acquire) != seen) return;
        if (mem_.inputEnded.load(std::memory_order_acquire)) return;
        if (deadlineNs >= 0 && nowNs() >= deadlineNs) return;
        sleepTill(deadlineNs, true);
    }
}

void WebPlatform::sleepUntil(std::int64_t deadlineNs) {
    for (;;) {
        runPlayer();
        // Unlike in waitForInput, a negative deadline returns at once here.
        if (nowNs() >= deadlineNs) return;
        sleepTill(deadlineNs, false);
    }
}

void WebPlatform::screenChanged() {
    // Only the call that turns the flag on tells the page; later ones are covered by the same
    // drawing, until zel_paint clears it.
    if (!mem_.screenDirty.exchange(true, std::memory_order_acq_rel)) page::screenChanged();
}

void WebPlatform::bell() {
    mem_.bellCount.fetch_add(1, std::memory_order_relaxed);
    page::bell();
    sleepUntil(nowNs() + kBellNs);
}

void WebPlatform::reportFatal(std::string_view message) { page::reportFatal(message); }

void WebPlatform::execProgram(std::string_view name) {
    if (name != kMenuProgram && name != kGameProgram) throw ProgramError(kFileNotFound);
    throw ProgramSwitched(std::string(name));
}

void WebPlatform::press(KeyPress key) { deliverKey(mem_, key); }

void WebPlatform::pressOnly() { countKeyPress(mem_); }

}  // namespace zel
