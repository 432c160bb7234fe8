// One entry of the sound queue, as the player gets it: the divisor the
// speaker's timer is loaded with (0 for a silence) and the length in sound
// ticks (1..65535). Packed into one 32-bit word for the shared queue.
#pragma once

#include <cstdint>

namespace zel {

struct SoundEntry {
    std::uint16_t divisor = 0;  // 0: silence
    std::uint16_t ticks = 1;

    bool isTone() const { return divisor != 0; }
    bool operator==(const SoundEntry&) const = default;
};

inline constexpr std::uint32_t packEntry(SoundEntry e) {
    return static_cast<std::uint32_t>(e.divisor) | (static_cast<std::uint32_t>(e.ticks) << 16);
}
inline constexpr SoundEntry unpackEntry(std::uint32_t w) {
    return SoundEntry{static_cast<std::uint16_t>(w & 0xFFFF), static_cast<std::uint16_t>(w >> 16)};
}

}  // namespace zel
