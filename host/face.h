// The face a session shows itself through: its display and the way to the
// audio device that goes with it, owned together with whatever they need
// while they live (a window's SDL module, which outlives both). The session
// knows its face through this alone; which face a start gets, and the
// module loaded for a window, is chooseFace's.
#pragma once

#include <memory>

#include "base/expected.h"
#include "host/audio/audio_output.h"
#include "host/display.h"

namespace zel {

class Face {
public:
    virtual ~Face() = default;
    virtual Display& display() = 0;
    // How the session's sound output opens its device (on a thread of its
    // own); asked for on the session's thread, after the first picture.
    // Every look is made in a process of its own first (audio_look.h).
    virtual AudioDeviceOpener audioOpener() = 0;
    // The sound output's thread was left inside SDL at the end: what it
    // may still run (a window's SDL module) is never unloaded.
    virtual void keepForLeftBehindAudio() {}
};

// The terminal where standard input and output are one; from the desktop
// (no terminal, a display server named) a window, full screen when
// fullScreen is set; or why there is neither.
Expected<std::unique_ptr<Face>> chooseFace(bool fullScreen);

}  // namespace zel
