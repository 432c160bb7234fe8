// Whether the Wayland compositor that WAYLAND_DISPLAY names offers a seat
// (a keyboard and pointer to the windows). SDL 2.26's Wayland video driver
// dereferences the seat it expects while it starts and so crashes on a
// compositor without one (a headless or kiosk set-up); the window display
// asks here first and leaves Wayland out where there is no seat.
#pragma once

namespace zel {

enum class WaylandSeat {
    Offered,
    Missing,
    Unknown,  // no connection: SDL's own start says why
};

// Connects to the compositor on a connection of its own, lists its
// globals in one round trip and disconnects.
WaylandSeat waylandSeat();

}  // namespace zel
