// The console both programs are written against: a 40 x 25 colour text
// screen with eight pages, a keyboard polled one key at a time, waits
// counted in clock ticks, a bell, the loudspeaker, a random number source and
// the conversions between numbers and text.
//
// Texts on the screen and key texts are byte strings of code page 437
// character codes (use cp437() for literals holding line-drawing glyphs).
// A Console is handed to a program; it keeps only the state that belongs to
// the running program (current colours, function-key table, random state,
// music settings). What outlives the program (pages, cursors, the key
// queue) lives in the ConsoleMemory of its Platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_memory.h"
#include "console/open_files.h"
#include "console/platform.h"
#include "console/speaker.h"

namespace zel {

// Clock ticks of the system clock: 1193182 / 65536 = 18.2 per second.
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
std::int64_t ticksAt(std::int64_t monotonicNs);
std::int64_t tickStartNs(std::int64_t tick);

class Console {
public:
    explicit Console(Platform& platform);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    Platform& platform() { return platform_; }
    ConsoleMemory& memory() { return mem_; }

    // --- Screen -----------------------------------------------------------
    void selectTextScreen();
    void setScreenPages(int active, int visible);
    // A colour left out keeps its value.
    void setColor(std::optional<int> fg, std::optional<int> bg = std::nullopt,
                  std::optional<int> border = std::nullopt);
    void setCursor(int row, int col);
    void setCursorVisible(bool visible);
    void setCursorVisible(bool visible, int startLine, int endLine);
    void clearScreen();
    void printText(std::string_view text, bool lineBreak);
    // format: "##", "###" or "###.#".
    void printNumber(std::string_view format, float value, bool lineBreak);
    int charAt(int row, int col) const;
    int cursorRow() const;
    int cursorCol() const;
    void hideFunctionKeyLine();

    int foreground() const { return foreground_; }
    int background() const { return background_; }

    // --- Keyboard ---------------------------------------------------------
    // Never waits: the next key text, or empty text when none is waiting.
    std::string readKey();
    // Calls readKey until it gives a non-empty text, blocking (without using
    // the processor) while the queue is empty. Throws InputEnded when input
    // has ended for good.
    std::string waitForKey();
    // One beep, then every key typed ahead is thrown away.
    void refuseKey();
    // n: 1..10; only the first 15 characters are kept.
    void assignFunctionKey(int n, std::string_view text);

    // --- Time, sound, random ----------------------------------------------
    void waitSeconds(int n);
    void beep();
    void playTune(std::string_view tune);
    void playTone(double frequencyHz, double durationTicks);
    Speaker& speaker() { return speaker_; }
    float randomUnit();
    void reseedFromClock();
    std::uint32_t randomState() const { return randomState_; }
    void setRandomState(std::uint32_t s) { randomState_ = s & 0xFFFFFF; }

    // --- Program switching -------------------------------------------------
    OpenFiles& openFiles() { return openFiles_; }
    // Closes every open file, stops all sound and replaces the running
    // program by the named one. Does not return.
    [[noreturn]] void runProgram(std::string_view name);

private:
    void writeChar(std::uint8_t ch);
    void lineBreak();
    PageCursor lineBreak(int page, PageCursor c);
    void scrollWindow(int page);
    // The active page and a page's cursor as the memory holds them, each
    // read once and checked (ConsoleDamaged when out of range): what is
    // indexed with them is the value checked.
    int activePage() const;
    PageCursor cursorOf(int page) const;
    PageCursor activeCursor() const { return cursorOf(activePage()); }
    std::uint8_t attr() const;
    void touched(int page);

    Platform& platform_;
    ConsoleMemory& mem_;
    int foreground_ = 7;
    int background_ = 0;
    std::string functionKeys_[12];
    std::string pendingKeyText_;  // characters of a function-key text not yet delivered
    std::uint32_t randomState_ = 327680;
    Speaker speaker_;
    OpenFiles openFiles_;
};

// Program-level helpers of both programs.
std::string numberToText(float x);
float textToNumber(std::string_view text);
// The field printNumber writes (exposed for tests and benchmarks).
std::string formatNumber(std::string_view format, float value);

}  // namespace zel
