// The console's picture on the terminal, through ncurses: the visible page
// of the console memory with its colours, blinking and cursor, placed as
// terminal_layout.h says, or a request for a larger terminal. Owns the
// terminal library's session: start puts the terminal into raw mode, stop
// gives it back as it was. Its keys are read from standard input
// (terminal_keyboard.h). A terminal too small for the screen is asked to
// grow, and given its size back at the end.
#pragma once

#include <termios.h>

#include <cstdint>
#include <string>

#include "console/console_memory.h"
#include "host/display.h"
#include "host/terminal/drawn_cells.h"
#include "host/terminal/terminal_layout.h"

struct screen;

namespace zel {

class TerminalDisplay : public Display {
public:
    TerminalDisplay() = default;
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;
    ~TerminalDisplay() override { stop(); }

    // Takes over the terminal on standard input and output. False, with the
    // reason, when the terminal cannot be driven.
    std::optional<std::string> start() override;
    // Restores the terminal. Safe to call more than once.
    void stop() override;
    bool started() const { return screen_ != nullptr; }

    // The terminal changed size (to rows x cols): the next draw starts
    // afresh.
    void resizeTo(int rows, int cols);
    // Asks the terminal for its size (after SIGWINCH) and resizes to it.
    void resized() override;
    // Before a stop: the shell's modes and screen back, as at the end.
    void suspend() override;
    // The host goes on after a stop: the terminal is set up again.
    void resumed() override;
    bool inForeground() const override;
    // Shows the visible page (or the size request); cheap when nothing
    // changed since the last call.
    void draw(const ConsoleMemory& memory) override;
    void ringBell() override;

    // Polls the host's descriptors and standard input together.
    DisplayWake wait(std::span<pollfd> fds, int timeoutMs) override;
    // The keys read; end of input when the terminal hung up or standard
    // input is readable with nothing in it (the end of file). Bytes that
    // are no character are dropped, never the end.
    DisplayInput readInput(int room) override;
    void endInput() override { inputOpen_ = false; }

private:
    void drawTooSmall(int rows, int cols);
    void showCursor(bool shown);
    void askForSize();
    std::string sizeBackRequest() const;
    void armCrashRestoreHere();

    struct screen* screen_ = nullptr;
    ColourDepth depth_ = ColourDepth::None;
    bool fresh_ = true;  // everything must be drawn again
    int border_ = -1;
    DrawnCells drawn_;  // the cells on the terminal library's screen
    int cursorState_ = -1;
    bool blockShowsCursor_ = false;  // "very visible" shows a hidden cursor by itself
    std::uint32_t drawnGeneration_ = 0;
    bool inputOpen_ = true;
    short inputEvents_ = 0;  // what the last wait saw on standard input
    termios shellModes_{};   // the terminal's modes before the host took it
    bool haveShellModes_ = false;
    TerminalSize sizeBefore_;    // the size at the start, when a larger one was asked for
    TerminalSize sizeAskedFor_;  // {0, 0}: none was asked for
};

}  // namespace zel
