#include "host/window/x_wakeup_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace zel {
namespace {

int passWakeUpsOfGoneWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    // Xlib's default handler: the handler in place now (this one, or SDL's
    // in front of it) is put back at once.
    const XErrorHandler current = XSetErrorHandler(nullptr);
    const XErrorHandler fallback = XSetErrorHandler(current);
    return fallback(display, error);
}

}  // namespace

void letWakeUpsOfGoneWindowsPass() { XSetErrorHandler(passWakeUpsOfGoneWindows); }

}  // namespace zel
