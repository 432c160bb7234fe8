// What the console layer needs from the machine under it: a clock, a way to
// block until a key is pressed or a deadline passes, a bell, the folder the
// programs work in, and the switch to the other program. Three platforms
// implement it: the real one (the console memory shared with a console host
// in a terminal or a window), the web page's, and the headless one of the
// tests and benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

struct ConsoleMemory;

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

class Platform {
public:
    virtual ~Platform() = default;

    virtual ConsoleMemory& memory() = 0;

    // Monotonic time in nanoseconds since an arbitrary start.
    virtual std::int64_t nowNs() = 0;
    virtual TimeOfDay timeOfDay() = 0;

    // Blocks until memory().pressCount differs from seenPressCount, input has
    // ended, or the monotonic clock reaches deadlineNs (a negative deadline
    // means no deadline). Returns at once if one of these already holds.
    virtual void waitForInput(std::uint32_t seenPressCount, std::int64_t deadlineNs) = 0;

    // Blocks until the monotonic clock reaches deadlineNs; a key press does
    // not end it. Used by the sound waits.
    virtual void sleepUntil(std::int64_t deadlineNs) = 0;

    // The screen memory changed: make it visible.
    virtual void screenChanged() = 0;

    // Before the speaker reads the player's state or appends to its queue,
    // and after it asks for a stop: where this side runs the player on its
    // own clock (PlayerOnClock: no audio device plays), it passes the
    // sound-tick boundaries due by now and carries out the stop, so that
    // what the speaker reads is the present state.
    virtual void runSoundPlayer() {}
    // After the speaker has queued a sound: where no audio device plays,
    // the real platform lets the console host know, which looks for one.
    virtual void soundQueued() {}

    // Sounds the console bell once (a short tone) and returns when it ends.
    virtual void bell() = 0;

    // A fatal-error stop ended the program: the message is also reported
    // where it stays readable once the screen is gone (standard error after
    // the terminal is restored).
    virtual void reportFatal(std::string_view message) = 0;

    // The folder of the hand-off file: the current directory.
    virtual std::string workDir() = 0;
    // Before a step is carried out again after a fault, and before the menu
    // hands over to the game: enters that folder again by the path it had
    // at the program's start where the folder there is not the one the
    // program is in, so that a folder removed and made again under its name
    // is the one used. A platform whose folder cannot go away has nothing
    // to do.
    virtual void enterWorkDirAgain() {}

    // Replaces the running program by the named partner program. Does not
    // return when it succeeds; throws ProgramError when the program cannot
    // be started. The caller has closed its files and stopped the sound.
    [[noreturn]] virtual void execProgram(std::string_view name) = 0;
};

}  // namespace zel
