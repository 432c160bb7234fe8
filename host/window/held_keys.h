// Keys held down from before the window's session. A key held across the
// end of one session, or left down in the X server (a tool that pressed a
// key and died before releasing it), repeats into whichever window has the
// focus: the next session's window would take it as typed. Where the
// window system is X11 the keys down when the window gets the focus are
// noted (XQueryKeymap), and the window system's own event for each key
// (SDL_SYSWMEVENT, which SDL delivers just before the key and text events
// it makes of it) names the key: the events made of a noted key's presses
// are dropped until that key is released. Elsewhere nothing is noted.
#pragma once

#include <SDL.h>

#include <array>

namespace zel {

class HeldKeys {
public:
    // Asks SDL for the window system's events (X11 only).
    void start(SDL_Window* window);
    // The window got the focus: the keys down now were pressed before it.
    void focusGained();
    // False for a key or text event made of a held key's press (and
    // notes the releases); true for every other event.
    bool passes(const SDL_Event& e);

private:
    void* display_ = nullptr;  // the X11 connection, where that is the window system
    std::array<bool, 256> held_{};
    bool dropping_ = false;  // the last key event of the window system was a held key's press
};

}  // namespace zel
