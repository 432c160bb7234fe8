// The program's side of the real console: the console memory shared with
// the console host, the system's clocks, waits that block on the key
// counter, and the switch to the partner program by exec.
#pragma once

#include <functional>
#include <string>

#include "console/platform.h"
#include "console/sound/player_on_clock.h"
#include "link/shared_console.h"
#include "platform/work_folder.h"

namespace zel {

class RealPlatform : public Platform {
public:
    // console: the console this process holds, which outlives the platform.
    RealPlatform(const SharedConsole& console, std::string programName);

    ConsoleMemory& memory() override { return console_.memory(); }
    std::int64_t nowNs() override;
    TimeOfDay timeOfDay() override;
    void waitForInput(std::uint32_t seenPressCount, std::int64_t deadlineNs) override;
    void sleepUntil(std::int64_t deadlineNs) override;
    // Without an audio device the program runs the player itself; it hands
    // it over to a device the host has opened at its next look.
    void runSoundPlayer() override;
    void soundQueued() override;
    void screenChanged() override;
    void bell() override;
    void reportFatal(std::string_view message) override;
    std::string workDir() override { return "."; }
    void enterWorkDirAgain() override { workFolder_.enterAgain(); }
    // The partner starts in the folder at the work folder's path
    // (work_folder.h).
    [[noreturn]] void execProgram(std::string_view name) override;

private:
    void handOverToDevice();

    const SharedConsole& console_;
    std::string programName_;
    WorkFolder workFolder_;
    PlayerOnClock player_;
};

// The partner program's file: the folder of the running program's own
// executable, never the current directory, so that a program file planted
// in the pupil's folder is never run. Empty when the name is not a bare
// program name or the executable's folder cannot be found.
std::string partnerProgramPath(std::string_view name);

class Console;

// Runs the program on the shared console and returns its exit status.
int runProgramOnConsole(const SharedConsole& console, const std::string& programName,
                        const std::function<void(Console&)>& program);

}  // namespace zel
