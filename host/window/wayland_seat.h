// Whether the Wayland compositor that WAYLAND_DISPLAY names offers a seat
// (a keyboard and pointer to the windows). SDL 2.26's Wayland video driver
// dereferences the seat it expects while it starts and so crashes on a
// compositor without one (a headless or kiosk set-up), and it waits for a
// compositor's answers with no time limit; the window display asks here
// first, on a connection of its own with a time limit, and leaves Wayland
// out where there is no seat or no sound answer.
#pragma once

namespace zel {

enum class WaylandSeat {
    Offered,
    Missing,
    NoAnswer,  // connected, but no answer in time, garbage, or closed
    Unknown,   // no connection: SDL's own start says why
};

// The longest the question may take, from the connection to the answer.
inline constexpr int kWaylandSeatLimitMs = 1000;

// Connects to the compositor on a connection of its own, lists its
// globals in one round trip (within kWaylandSeatLimitMs) and disconnects.
WaylandSeat waylandSeat();

}  // namespace zel
