// The headless console of the tests and benchmarks: the same console memory
// in an ordinary object, keys scripted in, and a clock the test controls, so
// that a three-second wait takes no real time.
//
// Scripted keys arrive while the program waits for input: each one after
// its delay of waiting time has passed (0 = as soon as the program waits).
// When the script has run out and the program waits for a key without a
// deadline, input has ended, as at the end of a terminal's input.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_memory.h"
#include "console/key_codes.h"
#include "console/keyboard.h"
#include "console/platform.h"
#include "console/sound/player_on_clock.h"

namespace zel {

// An entry the player started: when, and what (timer divisor and sound ticks).
struct SoundStart {
    std::int64_t atNs = 0;
    SoundEntry entry;
};

class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform();

    ConsoleMemory& memory() override { return mem_; }
    std::int64_t nowNs() override { return now_; }
    TimeOfDay timeOfDay() override;
    void waitForInput(std::uint32_t seenPressCount, std::int64_t deadlineNs) override;
    void sleepUntil(std::int64_t deadlineNs) override;
    void screenChanged() override { ++screenChanges_; }
    void bell() override;
    void reportFatal(std::string_view message) override { fatal_ = std::string(message); }
    std::string workDir() override { return workDir_; }
    // The folder is a path, looked up afresh at each use: entering it again
    // (after a fault, before the hand-over) is only counted.
    void enterWorkDirAgain() override { ++workDirEntries_; }
    [[noreturn]] void execProgram(std::string_view name) override;

    // --- Script -------------------------------------------------------
    // A key that arrives after delayMs of waiting.
    void scriptKey(KeyPress key, std::int64_t delayMs = 0);
    // Keys for each character of a text (code page 437 codes), such as "45\r".
    void scriptText(std::string_view text, std::int64_t delayMs = 0);
    // Waiting time to pass before the next scripted key arrives.
    void scriptPause(std::int64_t delayMs);
    // A key put in the type-ahead queue now, as if typed before.
    void typeAhead(KeyPress key);
    bool scriptDone() const { return script_.empty(); }

    // --- Clock ----------------------------------------------------------
    // The time of day at monotonic time 0; it runs on with the clock.
    void setTimeOfDay(TimeOfDay t);
    void advanceMs(std::int64_t ms) { advanceTo(now_ + ms * 1'000'000); }

    void setWorkDir(std::string dir) { workDir_ = std::move(dir); }
    // A partner program that is not there: starting it fails with "File not
    // found", as a program file missing from the folder does.
    void setProgramMissing(std::string name) { missing_.insert(std::move(name)); }

    // --- What happened ----------------------------------------------------
    int bellCount() const { return bells_; }
    const std::vector<std::int64_t>& bellTimesNs() const { return bellTimes_; }
    std::uint64_t screenChanges() const { return screenChanges_; }
    const std::vector<std::string>& programsStarted() const { return started_; }
    const std::string& fatalReport() const { return fatal_; }
    int workDirEntries() const { return workDirEntries_; }
    // The speaker: the player runs on this clock, sound tick by sound tick.
    const std::vector<SoundStart>& soundLog() const { return soundLog_; }
    // When a stop-all dropped queued entries or cut one off.
    const std::vector<std::int64_t>& soundStopTimesNs() const { return soundStops_; }
    // Forgets the bell times and sounds recorded so far, keeping their
    // buffers, so that a very long run does not grow its records without end.
    void clearRecords() {
        bellTimes_.clear();
        soundLog_.clear();
        soundStops_.clear();
    }

    // Named keys for scripts.
    static KeyPress key(char ch) { return keyPress(static_cast<std::uint8_t>(ch), 0); }
    static KeyPress extended(int scan) { return extendedKey(scan); }
    static KeyPress functionKey(int n) { return extended(functionKeyScan(n)); }

private:
    struct Scripted {
        KeyPress key;
        bool isKey;
        std::int64_t delayNs;  // waiting time still to pass before it arrives
    };
    void press(KeyPress key);
    // Moves the clock on; the player passes every sound-tick boundary on the way.
    void advanceTo(std::int64_t ns);

    ConsoleMemory mem_;
    std::int64_t now_ = 0;
    std::int64_t dayBaseCs_ = std::int64_t{9} * 360000;  // 09:00:00.00 in hundredths
    std::deque<Scripted> script_;
    std::string workDir_ = ".";
    int workDirEntries_ = 0;
    int bells_ = 0;
    std::vector<std::int64_t> bellTimes_;
    std::uint64_t screenChanges_ = 0;
    std::vector<std::string> started_;
    std::set<std::string, std::less<>> missing_;
    std::string fatal_;
    PlayerOnClock player_{mem_.sound};
    std::vector<SoundStart> soundLog_;
    std::vector<std::int64_t> soundStops_;
};

// Keys by their PC scan codes, for scripts.
namespace keys {
inline constexpr KeyPress kEnter{13, scan::kEnter};
inline constexpr KeyPress kEsc{27, scan::kEsc};
inline constexpr KeyPress kBackspace{8, scan::kBackspace};
inline constexpr KeyPress kSpace{32, scan::kSpace};
inline constexpr KeyPress kUp{0, scan::kUp};
inline constexpr KeyPress kDown{0, scan::kDown};
inline constexpr KeyPress kLeft{0, scan::kLeft};
inline constexpr KeyPress kRight{0, scan::kRight};
inline constexpr KeyPress kHome{0, scan::kHome};
inline constexpr KeyPress kEnd{0, scan::kEnd};
inline constexpr KeyPress kPgUp{0, scan::kPgUp};
inline constexpr KeyPress kPgDn{0, scan::kPgDn};
inline constexpr KeyPress kIns{0, scan::kIns};
inline constexpr KeyPress kDel{0, scan::kDel};
inline constexpr KeyPress f(int n) { return extendedKey(functionKeyScan(n)); }
}  // namespace keys

}  // namespace zel
