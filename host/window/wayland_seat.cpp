#include "host/window/wayland_seat.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/unique_fd.h"
#include "link/monotonic_clock.h"

namespace zel {
namespace {

void globalAdded(void* data, wl_registry* /*registry*/, std::uint32_t /*name*/, const char* interface,
                 std::uint32_t /*version*/) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(data) = true;
}

void globalRemoved(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener kRegistryListener{&globalAdded, &globalRemoved};

void syncDone(void* data, wl_callback* /*callback*/, std::uint32_t /*serial*/) { *static_cast<bool*>(data) = true; }

constexpr wl_callback_listener kSyncListener{&syncDone};

// The compositor's socket as the client library finds it: WAYLAND_DISPLAY,
// a path of its own when absolute, else in XDG_RUNTIME_DIR.
std::string socketPath() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (name == nullptr || *name == '\0') name = "wayland-0";
    if (name[0] == '/') return name;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return {};
    return std::string(runtime) + "/" + name;
}

// A connection that never waits: a compositor that does not take it (its
// queue full) is no answer. -1 with errno where there is none.
int connectWithoutWaiting(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        errno = ENOENT;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.valid()) return -1;
    if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return -1;
    return fd.release();
}

// One round trip, all within the deadline: false on a time-out, a
// protocol error (garbage) or a closed connection.
bool roundTrip(wl_display* display, std::int64_t deadlineNs) {
    bool done = false;
    wl_callback* sync = wl_display_sync(display);
    if (sync == nullptr) return false;
    wl_callback_add_listener(sync, &kSyncListener, &done);
    const int fd = wl_display_get_fd(display);
    bool ok = true;
    while (ok && !done) {
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) {
                ok = false;
                break;
            }
        }
        if (!ok || done) {
            if (ok) wl_display_cancel_read(display);
            break;
        }
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            ok = false;
            break;
        }
        const std::int64_t left = deadlineNs - monotonicNs();
        pollfd p{fd, POLLIN, 0};
        const int ready = left <= 0 ? 0 : poll(&p, 1, static_cast<int>(left / 1'000'000 + 1));
        if (ready < 0 && errno == EINTR) {
            wl_display_cancel_read(display);
            continue;
        }
        if (ready <= 0) {
            wl_display_cancel_read(display);
            ok = false;
            break;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) ok = false;
    }
    wl_callback_destroy(sync);
    return ok && done;
}

}  // namespace

WaylandSeat waylandSeat() {
    const std::int64_t deadline = monotonicNs() + std::int64_t{kWaylandSeatLimitMs} * 1'000'000;
    wl_display* display = nullptr;
    const char* handed = std::getenv("WAYLAND_SOCKET");
    if (handed != nullptr && *handed != '\0') {
        // A connection handed down by the compositor: the library takes it.
        display = wl_display_connect(nullptr);
    } else {
        const int fd = connectWithoutWaiting(socketPath());
        if (fd < 0) return errno == EAGAIN ? WaylandSeat::NoAnswer : WaylandSeat::Unknown;
        display = wl_display_connect_to_fd(fd);
        if (display == nullptr) close(fd);
    }
    if (display == nullptr) return WaylandSeat::Unknown;
    bool seat = false;
    WaylandSeat answer = WaylandSeat::NoAnswer;
    if (wl_registry* registry = wl_display_get_registry(display)) {
        wl_registry_add_listener(registry, &kRegistryListener, &seat);
        if (roundTrip(display, deadline)) answer = seat ? WaylandSeat::Offered : WaylandSeat::Missing;
        wl_registry_destroy(registry);
    }
    wl_display_disconnect(display);
    return answer;
}

}  // namespace zel
