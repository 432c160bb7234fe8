// The console in a web page: the console memory in the page's own memory,
// the browser's clocks, and waits that give the browser its turn (an
// Asyncify sleep in the page) until a key press or a deadline, never a
// polling loop. The loudspeaker's player runs here on the same clock and
// hands each change of the sounding divisor to the page, which plays it on
// the Web Audio clock; without audio the timing is the same, only silent.
//
// Both programs run in the one page: execProgram unwinds the running
// program (ProgramSwitched) to the session's loop, which starts the
// partner on the same console.
#pragma once

#include <cstdint>
#include <string>

#include "console/console_memory.h"
#include "console/platform.h"
#include "console/sound/player_on_clock.h"

namespace zel {

class WebPlatform : public Platform {
public:
    WebPlatform();

    ConsoleMemory& memory() override { return mem_; }
    std::int64_t nowNs() override;
    TimeOfDay timeOfDay() override;
    void waitForInput(std::uint32_t seenPressCount, std::int64_t deadlineNs) override;
    void sleepUntil(std::int64_t deadlineNs) override;
    void screenChanged() override;
    void runSoundPlayer() override { runPlayer(); }
    void bell() override;
    void reportFatal(std::string_view message) override;
    std::string workDir() override { return "."; }
    [[noreturn]] void execProgram(std::string_view name) override;

    // A key from the page: into the type-ahead queue, or only counted.
    void press(KeyPress key);
    void pressOnly();

private:
    // Moves the player on to now; each change of the sounding divisor goes
    // to the page with the time it happened.
    void runPlayer();
    // Sleeps until the deadline (negative: none), the player's next change,
    // or (when keyWakes) a key press.
    void sleepTill(std::int64_t deadlineNs, bool keyWakes);

    ConsoleMemory mem_;
    PlayerOnClock player_{mem_.sound};
    std::uint16_t sounding_ = 0;
};

// The two programs of the page.
inline constexpr const char* kMenuProgram = "zelpick";
inline constexpr const char* kGameProgram = "zelplay";

}  // namespace zel
