/*
 * Nothing is filtered until start() finds an X11 connection: without one, focusGained() returns
 * early and passes() lets everything through. With one, focusGained() fills a table indexed by
 * keycode, and passes() reads it, a flag carrying the verdict from a raw key event to the SDL
 * events after it.
 */
#include "host/window/held_keys.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace zel {

void HeldKeys::start(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    display_ = info.info.x11.display;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void HeldKeys::focusGained() {
    if (display_ == nullptr) return;
    char keys[32] = {};
    XQueryKeymap(static_cast<Display*>(display_), keys);
    // The keymap holds one bit per keycode, lowest bit first: keycode 38 is bit 6 of byte 4.
    for (std::size_t code = 0; code < held_.size(); ++code)
        held_[code] = (static_cast<unsigned char>(keys[code / 8]) >> (code % 8) & 1U) != 0;
}

bool HeldKeys::passes(const SDL_Event& e) {
    switch (e.type) {
        case SDL_SYSWMEVENT: {
            if (display_ == nullptr || e.syswm.msg == nullptr || e.syswm.msg->subsystem != SDL_SYSWM_X11) return true;
            const XEvent& x = e.syswm.msg->msg.x11.event;
            if (x.type != KeyPress && x.type != KeyRelease) return true;
            const unsigned code = x.xkey.keycode & 0xFFU;
            if (x.type == KeyRelease) held_[code] = false;
            dropping_ = x.type == KeyPress && held_[code];
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING: return !dropping_;
        default: return true;
    }
}

}  // namespace zel
