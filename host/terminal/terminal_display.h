// The console's picture on the terminal: the visible page of the console
// memory with its colours, blinking and cursor, placed as
// terminal_layout.h says, or a request for a larger terminal, each frame
// the changed cells in one write (terminal_picture.h), in the control
// strings of the terminal's terminfo entry (terminal_caps.h), written
// without blocking (terminal_output.h). Owns the terminal: start puts it
// into raw mode, on the alternate screen with keypad mode, stop gives it
// back as it was (terminal_give_back.h), even after a crash. Its keys are read from
// standard input (terminal_keyboard.h). A terminal too small for the
// screen is asked to grow, and given its size back at the end.
#pragma once

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/console_memory.h"
#include "host/display.h"
#include "host/terminal/locale_charset.h"
#include "host/terminal/terminal_caps.h"
#include "host/terminal/terminal_give_back.h"
#include "host/terminal/terminal_keyboard.h"
#include "host/terminal/terminal_layout.h"
#include "host/terminal/terminal_output.h"
#include "host/terminal/terminal_picture.h"
#include "host/terminal/utf8_probe.h"

namespace zel {

class TerminalDisplay : public Display {
public:
    // charset: what the terminal takes, as the locale says (decided once
    // at the host's start).
    explicit TerminalDisplay(TerminalCharset charset = TerminalCharset::Utf8) : charset_(charset) {}
    TerminalDisplay(const TerminalDisplay&) = delete;
    TerminalDisplay& operator=(const TerminalDisplay&) = delete;
    ~TerminalDisplay() override { stop(); }

    // Reads the terminal's entry (TERM), within a time limit; or why there
    // is none, or the terminal cannot be driven.
    Expected<void> prepare() override;
    // Takes over the terminal on standard input and output (prepared
    // first, where it was not), or says why it cannot.
    Expected<void> start() override;
    // The reason alone: a terminal is there, it is its type that fails.
    std::string startFailureLine(const std::string& whyNot) const override { return whyNot; }
    // Restores the terminal. Safe to call more than once.
    void stop() override;
    bool started() const { return picture_ != nullptr; }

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
    // Shows the frame (or the size request); cheap when nothing changed
    // since the last call.
    void draw(const ScreenFrame& frame) override;
    // After the frame that waits (for at most half the time giving the
    // terminal back may take: a terminal that stopped reading gets no more).
    void drawLast(const ScreenFrame& frame) override;
    void ringBell() override;

    // Polls the host's descriptors and standard input together.
    DisplayWake wait(std::span<pollfd> fds, int timeoutMs) override;
    // The keys read; end of input when the terminal hung up or standard
    // input is readable with nothing in it (the end of file). Bytes that
    // are no character are dropped, never the end.
    DisplayInput readInput(int room) override;
    void endInput() override { inputOpen_ = false; }

private:
    // The host's modes, the alternate screen, keypad mode, the cursor
    // hidden; and back as the shell had them.
    void take();
    // Writes what waits and the sequence that gives the terminal back,
    // within the time limit; with sizeToo the size the terminal had, too.
    void giveBack(bool sizeToo);
    // What giving the terminal back puts back, as things stand.
    GiveBack giveBackNow() const;
    void askForSize();
    // Under a locale that is not UTF-8: whether the terminal decodes UTF-8
    // all the same (utf8_probe.h), asked once at the start, the picture in
    // ASCII meanwhile.
    void probeUtf8();
    // The reply that came, or the time limit gone by: the answer taken.
    void settleProbe();
    // Where the entry names xterm: whether the terminal is PuTTY, whose
    // blink the picture then does itself (blink_probe.h), asked once at the
    // start, drawn as it is meanwhile.
    void askAttributes();
    void settleAttributes();
    std::string sizeBackRequest() const;
    void armCrashRestoreHere();

    TerminalCharset charset_;
    bool prepared_ = false;
    TerminalCaps caps_;
    std::unique_ptr<TerminalOutput> output_;
    std::unique_ptr<TerminalPicture> picture_;  // null: not started
    std::unique_ptr<TerminalKeyboard> keyboard_;
    TerminalSize size_;   // the terminal's size as last told
    bool taken_ = false;  // the host's modes and screen are on the terminal
    bool inputOpen_ = true;
    pid_t group_ = getpgrp();         // the host's process group, which it never changes
    short inputEvents_ = 0;           // what the last wait saw on standard input
    std::vector<pollfd> pollFds_;     // the last wait's: standard input, the output, then the host's
    bool keysDue_ = false;            // the last wait ended at the escape delay of an unfinished key
    bool blinksItself_ = false;       // the terminal's blink cannot be trusted: the picture blinks
    bool drawWanted_ = false;         // a draw came while the last frame still waited for the terminal
    std::optional<Utf8Probe> probe_;  // asked, with no answer yet
    bool redrawDue_ = false;          // the picture changed its character set or blink: drawn afresh
    termios shellModes_{};            // the terminal's modes before the host took it
    bool haveShellModes_ = false;
    TerminalSize sizeBefore_;    // the size at the start, when a larger one was asked for
    TerminalSize sizeAskedFor_;  // {0, 0}: none was asked for

    bool asksAttributes_ = false;                  // the entry names xterm: is it PuTTY?
    std::optional<std::int64_t> attributesUntil_;  // asked, the reply owed until then
};

}  // namespace zel
