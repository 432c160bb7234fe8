// A desktop session without a session bus (a bare X session, a remote
// one): SDL asks for the session bus as it starts (and for its audio
// thread's priority), and the D-Bus library, finding no address, would
// launch a bus of its own through dbus-launch, a dbus-daemon that outlives
// the game, waited for at the window's start. Where no bus is there, the
// session's environment names one that fails at once instead: nothing is
// launched and nothing waits. A desktop's own bus (DBUS_SESSION_BUS_ADDRESS,
// or the socket "bus" in XDG_RUNTIME_DIR that the library finds by itself)
// is left as it is.
#pragma once

namespace zel {

// The address that names no bus, and fails at once.
inline constexpr const char* kNoSessionBus = "unix:path=/dev/null/no-session-bus";

// Before anything starts SDL or the look for an audio device.
void keepSessionBusFromLaunching();

}  // namespace zel
