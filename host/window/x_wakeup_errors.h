// SDL wakes its event wait on X11 by sending the window an event through a
// second connection of its own to the X server. The server takes requests
// from two connections in no set order: on a busy machine it may take the
// last such wake-up only after the window's own connection has destroyed
// the window at the session's end. The error for it (BadWindow on a
// SendEvent) comes back when SDL closes that second connection, and Xlib's
// default handler would end the host there with status 1, the program's
// own status and the messages it collected lost. Installed before SDL
// starts on X11 (SDL hands every error it does not handle itself on to the
// handler it found, and puts that handler back when it stops), this handler
// lets that one error pass; every other error goes to Xlib's default
// handler as before.
#pragma once

namespace zel {

void letWakeUpsOfGoneWindowsPass();

}  // namespace zel
