/*
 * Lets the program append to the ring and look into it without locks. Entry numbers are 16-bit and
 * wrap, so counts are taken as 16-bit differences and a slot is the number modulo 64.
 */
#include "console/sound/sound_queue.h"

namespace zel {

SoundSnapshot readSoundState(const SoundShared& s) {
    SoundSnapshot snap;
    snap.ticksCounted = s.ticksCounted.load(std::memory_order_relaxed);
    const PlayerState p = unpackPlayer(s.player.load(std::memory_order_acquire));
    // Only the program appends, so entries from `taken` up to `added` stay
    // in their slots while it reads them, whatever the player does meanwhile.
    const std::uint16_t added = s.added.load(std::memory_order_relaxed);
    // The cast keeps the count right across the wrap: added 2 and taken 65534 give 4.
    int queued = static_cast<std::uint16_t>(added - p.taken);
    if (queued > kSoundQueueLimit) queued = kSoundQueueLimit;  // only a damaged word could say more
    snap.ticksLeft = p.ticksLeft;
    snap.queued = queued;
    for (int i = 0; i < queued; ++i) {
        const auto n = static_cast<std::uint16_t>(p.taken + i);
        snap.waiting[i] = unpackEntry(s.slots[n % kSoundSlots].load(std::memory_order_relaxed));
        if (snap.waiting[i].isTone()) ++snap.tonesQueued;
    }
    return snap;
}

bool appendEntry(SoundShared& s, SoundEntry e) {
    const PlayerState p = unpackPlayer(s.player.load(std::memory_order_acquire));
    const std::uint16_t added = s.added.load(std::memory_order_relaxed);
    // The player may take entries after this load, which only makes more room, so a waiting slot
    // is not overwritten.
    if (static_cast<std::uint16_t>(added - p.taken) >= kSoundQueueLimit) return false;
    if (e.ticks == 0) e.ticks = 1;
    s.slots[added % kSoundSlots].store(packEntry(e), std::memory_order_relaxed);
    // Stored after the slot is written, so a player that sees the new count also finds the entry
    // in place.
    s.added.store(static_cast<std::uint16_t>(added + 1), std::memory_order_release);
    return true;
}

std::uint32_t requestStop(SoundShared& s) {
    const std::uint32_t last = s.stopRequest.load(std::memory_order_relaxed);
    // Covers the entries numbered below added: after serial 3, with 10 entries appended, the
    // request is serial 4, position 10.
    const std::uint32_t request =
        packStop(static_cast<std::uint16_t>(stopSerial(last) + 1), s.added.load(std::memory_order_relaxed));
    s.stopRequest.store(request, std::memory_order_release);
    return request;
}

bool stopAcknowledged(const SoundShared& s, std::uint32_t request) {
    return s.stopDone.load(std::memory_order_acquire) == request;
}

}  // namespace zel
