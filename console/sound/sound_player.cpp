/*
 * Plays the queue by computing each state from the last. advance() and tick() first carry out a
 * waiting stop, then let advancePlayer work out the new state, and publish it as one word. state_
 * and stopDone_ are private copies of shared words, so takeOver() must reload them when another
 * player has run in between.
 */
#include "console/sound/sound_player.h"

#include <algorithm>

namespace zel {

PlayerState advancePlayer(PlayerState from, const SoundShared& queue, std::int64_t boundaries,
                          const PlayerChange& onChange) {
    PlayerState s = from;
    // Pairs with the release store in appendEntry: the slots of entries below this count are
    // filled. Entries appended after this load wait for the next call.
    const std::uint16_t added = queue.added.load(std::memory_order_acquire);
    std::int64_t passed = 0;
    while (passed < boundaries) {
        if (s.ticksLeft > 1) {
            // Until the sounding entry's last boundary only its count moves.
            const std::int64_t quiet = std::min<std::int64_t>(boundaries - passed, s.ticksLeft - 1);
            s.ticksLeft = static_cast<std::uint16_t>(s.ticksLeft - quiet);
            passed += quiet;
            continue;
        }
        // At most one tick is left here, so this boundary ends the entry and starts the next. With
        // 3 ticks left, 5 boundaries and a 4-tick entry waiting, 2 pass quietly, the third takes
        // the entry and 2 more leave it at 2.
        ++passed;
        if (added == s.taken) {
            // Nothing queued: idle from here on, whatever else passes.
            const bool fell = s.ticksLeft > 0;
            s.ticksLeft = 0;
            s.divisor = 0;
            if (fell && onChange) onChange(passed, s);
            break;
        }
        const SoundEntry e = unpackEntry(queue.slots[s.taken % kSoundSlots].load(std::memory_order_relaxed));
        s.current = s.taken;
        s.taken = static_cast<std::uint16_t>(s.taken + 1);
        s.ticksLeft = e.ticks > 0 ? e.ticks : 1;
        s.divisor = e.divisor;
        if (onChange) onChange(passed, s);
    }
    return s;
}

SoundPlayer::SoundPlayer(SoundShared& shared) : shared_(shared) { takeOver(); }

void SoundPlayer::takeOver() {
    state_ = unpackPlayer(shared_.player.load(std::memory_order_acquire));
    stopDone_ = shared_.stopDone.load(std::memory_order_acquire);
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
    // taken may already be past the request's position if later entries have started; moving it
    // back would play them again.
    if (entryBefore(state_.taken, before)) {
        state_.taken = before;
        changed = true;
    }
    if (state_.ticksLeft > 0 && entryBefore(state_.current, before)) {
        state_.ticksLeft = 0;
        state_.divisor = 0;
        changed = true;
    }
    // The state goes out before the acknowledgement, so whoever sees the request acknowledged also
    // sees the player after the stop.
    publish();
    stopDone_ = request;
    shared_.stopDone.store(request, std::memory_order_release);
    return changed;
}

void SoundPlayer::advance(std::int64_t boundaries, const PlayerChange& onChange) {
    serviceStop();
    if (boundaries <= 0) return;
    // Idle boundaries count too, though advancePlayer stops early once nothing is queued.
    shared_.ticksCounted.fetch_add(static_cast<std::uint32_t>(boundaries), std::memory_order_relaxed);
    state_ = advancePlayer(state_, shared_, boundaries, onChange);
    publish();
}

std::optional<SoundEntry> SoundPlayer::tick() {
    serviceStop();
    shared_.ticksCounted.fetch_add(1, std::memory_order_relaxed);
    const std::uint16_t taken = state_.taken;
    state_ = advancePlayer(state_, shared_, 1);
    publish();
    // One boundary starts at most one entry.
    if (state_.taken == taken) return std::nullopt;
    return SoundEntry{state_.divisor, state_.ticksLeft};
}

}  // namespace zel
