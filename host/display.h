// The console host's face: where the screen is shown and where the keys
// come from. Two kinds: the terminal (terminal_display.h), used when
// standard input and output are a terminal, and a window on the desktop
// (window_display.h) otherwise. The host's loop waits through the display,
// so that each can wait in its own way: the terminal in poll, the window
// in its event queue.
#pragma once

#include <poll.h>

#include <span>
#include <string>
#include <vector>

#include "base/expected.h"
#include "console/key_event.h"
#include "console/screen_frame.h"

namespace zel {

// What came from the display's keyboard since the last call.
struct DisplayInput {
    std::vector<KeyEvent> events;
    bool ended = false;  // input has ended for good (end of file, the window closed)
};

// Why a wait returned, besides the host's own descriptors.
struct DisplayWake {
    bool input = false;   // readInput has something
    bool redraw = false;  // the display asks for a draw (blink phase, window uncovered or resized)
    bool failed = false;  // waiting failed: the session cannot go on
};

class Display {
public:
    virtual ~Display() = default;

    // What the display learns before it takes anything (the terminal's
    // entry): the host's signals are not held back yet, so one that comes
    // meanwhile ends the host at once, with nothing to give back. Done, or
    // why the display cannot start.
    virtual Expected<void> prepare() { return {}; }
    // Takes over the terminal or opens the window (after prepare), or says
    // why it cannot.
    virtual Expected<void> start() = 0;
    // The line that tells, after the program's name, why start failed.
    virtual std::string startFailureLine(const std::string& whyNot) const {
        return "needs a terminal or a display (" + whyNot + ")";
    }
    // Gives the terminal back or closes the window. Safe to call more than once.
    virtual void stop() = 0;

    // Shows the frame the host copied from the console memory; cheap when
    // nothing changed since the last call.
    virtual void draw(const ScreenFrame& frame) = 0;
    // The session's last picture, just before the display stops: drawn even
    // where the last frame still waits to be taken.
    virtual void drawLast(const ScreenFrame& frame) { draw(frame); }
    virtual void ringBell() = 0;
    // The terminal changed size (SIGWINCH): the next draw starts afresh.
    virtual void resized() = 0;
    // The host is about to stop (a stop signal): the terminal is given
    // back to the shell as at the end, the picture stays in the memory.
    virtual void suspend() {}
    // The host goes on after it was stopped (SIGCONT): whatever another
    // program did to the terminal meanwhile is undone at the next draw.
    virtual void resumed() {}
    // The host may use its terminal: its process group is the terminal's
    // foreground (always, for a window). A host continued in the background
    // stops again, as a program taking the terminal from there does.
    virtual bool inForeground() const { return true; }

    // Waits until one of the host's descriptors is ready (their revents
    // are set), the display has input or asks for a draw, or timeoutMs has
    // passed (-1: no limit).
    virtual DisplayWake wait(std::span<pollfd> fds, int timeoutMs) = 0;
    // room: how many keys the console's type-ahead queue takes now. A
    // flood beyond it (a long paste) is dropped where it arrives, as a full
    // keyboard buffer drops keys, so that it is drained at the terminal's
    // speed; a key read beyond it is dropped when it is queued.
    virtual DisplayInput readInput(int room) = 0;
    // Input has ended, whatever ended it: the display reads no more keys.
    virtual void endInput() = 0;
};

}  // namespace zel
