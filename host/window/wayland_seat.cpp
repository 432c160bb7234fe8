/*
 * Asks the compositor for its registry and listens to the globals it announces. The listener gets
 * the address of a local flag, which the callback sets when an interface bears the seat's name.
 */
#include "host/window/wayland_seat.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstring>

namespace zel {
namespace {

void globalAdded(void* data, wl_registry* /*registry*/, std::uint32_t /*name*/, const char* interface,
                 std::uint32_t /*version*/) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(data) = true;
}

void globalRemoved(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener kListener{&globalAdded, &globalRemoved};

}  // namespace

WaylandSeat waylandSeat() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return WaylandSeat::Unknown;
    bool seat = false;
    WaylandSeat answer = WaylandSeat::Unknown;
    if (wl_registry* registry = wl_display_get_registry(display)) {
        wl_registry_add_listener(registry, &kListener, &seat);
        // The announcements are dispatched during the round trip, so the flag means nothing before
        // it; a failed trip leaves the answer Unknown.
        if (wl_display_roundtrip(display) >= 0) answer = seat ? WaylandSeat::Offered : WaylandSeat::Missing;
        wl_registry_destroy(registry);
    }
    wl_display_disconnect(display);
    return answer;
}

}  // namespace zel
