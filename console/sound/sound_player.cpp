#include "console/sound/sound_player.h"

#include <algorithm>

namespace zel {

SoundPlayer::SoundPlayer(SoundShared& shared) : shared_(shared) { takeOver(); }

void SoundPlayer::takeOver() {
    state_ = unpackPlayer(shared_.player.load(std::memory_order_acquire));
    stopDone_ = shared_.stopDone.load(std::memory_order_acquire);
}

bool SoundPlayer::stopWaiting() const { return shared_.stopRequest.load(std::memory_order_acquire) != stopDone_; }

void SoundPlayer::passUneventful(std::int64_t boundaries) {
    if (boundaries <= 0) return;
    shared_.ticksCounted.fetch_add(static_cast<std::uint32_t>(boundaries), std::memory_order_relaxed);
    if (state_.ticksLeft == 0) return;
    state_.ticksLeft =
        static_cast<std::uint16_t>(state_.ticksLeft - std::min<std::int64_t>(boundaries, state_.ticksLeft - 1));
    publish();
}

void SoundPlayer::publish() { shared_.player.store(packPlayer(state_), std::memory_order_release); }

bool SoundPlayer::nothingToDo() const {
    return state_.ticksLeft == 0 && shared_.added.load(std::memory_order_acquire) == state_.taken &&
           shared_.stopRequest.load(std::memory_order_acquire) == stopDone_;
}

bool SoundPlayer::serviceStop() {
    const std::uint32_t request = shared_.stopRequest.load(std::memory_order_acquire);
    if (request == stopDone_) return false;
    const std::uint16_t before = stopBefore(request);
    bool changed = false;
    if (entryBefore(state_.taken, before)) {
        state_.taken = before;
        changed = true;
    }
    if (state_.ticksLeft > 0 && entryBefore(state_.current, before)) {
        state_.ticksLeft = 0;
        state_.divisor = 0;
        changed = true;
    }
    publish();
    stopDone_ = request;
    shared_.stopDone.store(request, std::memory_order_release);
    return changed;
}

std::optional<SoundEntry> SoundPlayer::tick() {
    serviceStop();
    shared_.ticksCounted.fetch_add(1, std::memory_order_relaxed);
    if (state_.ticksLeft > 0) --state_.ticksLeft;
    std::optional<SoundEntry> started;
    if (state_.ticksLeft == 0) {
        const std::uint16_t added = shared_.added.load(std::memory_order_acquire);
        if (added != state_.taken) {
            const SoundEntry e = unpackEntry(shared_.slots[state_.taken % kSoundSlots].load(std::memory_order_relaxed));
            state_.current = state_.taken;
            state_.taken = static_cast<std::uint16_t>(state_.taken + 1);
            state_.ticksLeft = e.ticks > 0 ? e.ticks : 1;
            state_.divisor = e.divisor;
            started = e;
        } else {
            state_.divisor = 0;
        }
    }
    publish();
    return started;
}

}  // namespace zel
