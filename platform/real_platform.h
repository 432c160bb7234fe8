// The program's side of the real console: the console memory shared with
// the console host, the system's clocks, waits that block on the key
// counter, and the switch to the partner program by exec.
#pragma once

#include <functional>
#include <string>

#include "console/platform.h"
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
    void soundQueued() override;
    void syncSoundPlayer() override;
    void screenChanged() override;
    void bell() override;
    void reportFatal(std::string_view message) override;
    std::string workDir() override { return "."; }
    void enterWorkDirAgain() override { workFolder_.enterAgain(); }
    [[noreturn]] void execProgram(std::string_view name) override;

private:
    const SharedConsole& console_;
    std::string programName_;
    WorkFolder workFolder_;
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
