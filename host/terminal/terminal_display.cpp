#include "host/terminal/terminal_display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "console/keyboard.h"
#include "host/terminal/blink_probe.h"
#include "host/terminal/crash_restore.h"
#include "host/terminal/fixed_colours.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/terminal_caps_read.h"
#include "link/monotonic_clock.h"

namespace zel {
namespace {

TerminalSize terminalSize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return {};
    return {ws.ws_row, ws.ws_col};
}

// The host's modes: each byte as it is typed, no echo, no signal keys
// (Ctrl+C is the console's emergency exit), no flow control, Enter as CR;
// the output as the shell had it.
termios hostModes(termios modes) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// Terminals whose entry's blink attribute cannot be trusted: PuTTY (blinking
// text off by default), rxvt and the Linux console show it as a bright
// background, kitty (0.26) and alacritty (0.11) as steady text.
bool blinksUntrusted(std::string_view term) {
    for (const std::string_view kind : {"putty", "rxvt", "linux", "xterm-kitty", "alacritty"})
        if (term.substr(0, kind.size()) == kind) return true;
    return false;
}

}  // namespace

Expected<void> TerminalDisplay::prepare() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return Failure{"the terminal type is not set (TERM)"};
    auto loaded = readTerminalCapsWithin(term, kTerminalEntryTimeLimit);
    if (!loaded) return std::move(loaded).failure();
    caps_ = std::move(*loaded);
    blinksItself_ = blinksUntrusted(term);
    asksAttributes_ = !blinksItself_ && asksAttributes(term);
    prepared_ = true;
    return {};
}

Expected<void> TerminalDisplay::start() {
    if (!prepared_)
        if (auto prepared = prepare(); !prepared) return prepared;
    output_ = std::make_unique<TerminalOutput>();
    haveShellModes_ = tcgetattr(STDIN_FILENO, &shellModes_) == 0;
    // The palette's own colours where the terminal has fixed ones, whatever
    // its theme.
    useFixedColours(caps_, colourKindFor(caps_, std::getenv("COLORTERM")));
    const ColourDepth depth = colourDepthFor(caps_.colours > 0, caps_.colours);
    picture_ = std::make_unique<TerminalPicture>(caps_, depth, blinksItself_, charset_);
    // The key table handed over whole, not copied: assigning an empty list
    // would keep its room for the session's length.
    keyboard_ = std::make_unique<TerminalKeyboard>(std::exchange(caps_.keys, {}));
    take();
    resized();
    probeUtf8();
    askAttributes();
    askForSize();
    armCrashRestoreHere();
    return {};
}

void TerminalDisplay::probeUtf8() {
    if (charset_ == TerminalCharset::Utf8) return;
    // On the second row: a reply that came too late is no key then
    // (ESC [ 1 ; 2 R, the first row's, is xterm's Shift+F3). The first
    // frame draws every cell, over the character too.
    probe_ = Utf8Probe::forEntry(caps_, 1, 0, monotonicNs());
    if (!probe_) return;
    output_->write(probe_->request());
    keyboard_->expectReport(probe_->deadline());
}

void TerminalDisplay::settleProbe() {
    if (!probe_) return;
    const std::optional<CursorReport> report = keyboard_->report();
    const Utf8Answer answer = report ? probe_->replied(*report) : probe_->unanswered(monotonicNs());
    if (answer == Utf8Answer::Waiting) return;
    probe_.reset();
    if (answer != Utf8Answer::Utf8) return;
    picture_->useCharset(TerminalCharset::Utf8);
    redrawDue_ = true;
}

void TerminalDisplay::askAttributes() {
    if (!asksAttributes_) return;
    output_->write(kAttributesRequest);
    attributesUntil_ = monotonicNs() + kAttributesTimeLimitNs;
    keyboard_->expectAttributes(*attributesUntil_);
}

void TerminalDisplay::settleAttributes() {
    if (!attributesUntil_) return;
    const std::optional<DeviceAttributes> attributes = keyboard_->attributes();
    if (!attributes) {
        if (monotonicNs() > *attributesUntil_) attributesUntil_.reset();
        return;
    }
    attributesUntil_.reset();
    if (!isPutty(*attributes)) return;
    blinksItself_ = true;
    picture_->blinkItself();
    redrawDue_ = true;
}

void TerminalDisplay::take() {
    if (haveShellModes_) {
        const termios modes = hostModes(shellModes_);
        tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    }
    output_->take();
    // On the screen the host draws on, whatever an earlier program left
    // undone first (insert mode would shift every cell written, a scroll
    // region or origin mode move it, another character set garble it).
    const TerminalSize now = terminalSize();
    output_->write(caps_.enterScreen + caps_.leftoversUndone(now.rows > 0 ? now.rows : caps_.rows) + caps_.keypadOn +
                   caps_.cursorHidden);
    picture_->forget();
    taken_ = true;
}

void TerminalDisplay::giveBack(bool sizeToo) {
    if (!taken_) return;
    // The rest of the last frame first, then the sequence, all within the
    // one time limit: a terminal that stopped reading gets what it takes.
    const std::int64_t deadline = monotonicNs() + kGiveBackTimeLimitNs;
    output_->finish(deadline);
    giveBackTerminal(giveBackNow(), sizeToo, deadline);
    output_->release();
    taken_ = false;
}

GiveBack TerminalDisplay::giveBackNow() const {
    GiveBack back;
    back.host = getpid();
    back.outputFd = output_->fd();
    back.bytes = giveBackSequence(caps_, std::max(size_.rows, 1) - 1);
    back.sizeBack = sizeBackRequest();
    back.askedRows = sizeAskedFor_.rows;
    back.askedCols = sizeAskedFor_.cols;
    back.haveModes = haveShellModes_;
    back.modes = shellModes_;
    back.outputFlags = output_->flagsToPutBack();
    return back;
}

void TerminalDisplay::askForSize() {
    // One row short (80 x 24, the usual default) is the common case: the
    // terminal is asked to grow. Where it ignores the request the size stays
    // and the request for a larger terminal shows as before.
    const TerminalSize now = terminalSize();
    const TerminalSize want = sizeToAskFor(now);
    if (want == now) return;
    sizeBefore_ = now;
    sizeAskedFor_ = want;
    output_->write(windowSizeRequest(want.rows, want.cols));
}

std::string TerminalDisplay::sizeBackRequest() const {
    if (sizeAskedFor_.rows == 0) return {};
    return windowSizeRequest(sizeBefore_.rows, sizeBefore_.cols);
}

void TerminalDisplay::armCrashRestoreHere() {
    if (taken_) armCrashRestore(giveBackNow());
}

void TerminalDisplay::stop() {
    if (picture_ == nullptr) return;
    giveBack(true);
    disarmCrashRestore();
    picture_.reset();
    keyboard_.reset();
    output_.reset();
    sizeAskedFor_ = {};
}

void TerminalDisplay::suspend() {
    if (picture_ != nullptr) giveBack(false);
    disarmCrashRestore();
}

bool TerminalDisplay::inForeground() const {
    const pid_t front = tcgetpgrp(STDIN_FILENO);
    return front < 0 || front == group_;
}

void TerminalDisplay::resumed() {
    if (picture_ == nullptr) return;
    // While the host was stopped the shell had the terminal and may have
    // set modes of its own. The terminal is taken again: the host's modes,
    // the alternate screen and keypad mode at once (not only at the next
    // read, which would lose the first cursor key), and the whole picture
    // drawn anew. Not given back first where a stop came unseen (SIGSTOP):
    // leaving the alternate screen again would put the cursor back where
    // it stood when the host first took the terminal.
    take();
    resized();
    armCrashRestoreHere();
}

void TerminalDisplay::resizeTo(int rows, int cols) {
    if (picture_ == nullptr) return;
    // What the terminal shows after a resize is unknown (it may have
    // rewrapped, kept or cut the old picture): the next draw paints every
    // cell.
    size_ = {rows, cols};
    picture_->forget();
    armCrashRestoreHere();  // the last row moved
}

void TerminalDisplay::resized() {
    const TerminalSize now = terminalSize();
    if (now.rows > 0 && now.cols > 0)
        resizeTo(now.rows, now.cols);
    else if (size_.rows == 0)
        resizeTo(caps_.rows, caps_.cols);  // a terminal that cannot tell: its entry's size
}

DisplayWake TerminalDisplay::wait(std::span<pollfd> fds, int timeoutMs) {
    // Standard input, the output while a frame waits for the terminal, and
    // every one of the host's own.
    constexpr std::size_t kOwn = 2;
    std::vector<pollfd>& all = pollFds_;
    const std::size_t count = fds.size();
    all.assign({pollfd{inputOpen_ ? STDIN_FILENO : -1, POLLIN, 0},
                pollfd{output_ != nullptr && output_->waiting() ? output_->fd() : -1, POLLOUT, 0}});
    all.insert(all.end(), fds.begin(), fds.end());
    // The rest of an unfinished key is waited for no longer than the
    // escape delay: then the keys are read as they are.
    const std::optional<std::int64_t> keysDue = keyboard_ != nullptr ? keyboard_->deadline() : std::nullopt;
    if (keysDue) {
        const std::int64_t left = std::max<std::int64_t>(*keysDue - monotonicNs(), 0);
        const int leftMs = static_cast<int>((left + 999'999) / 1'000'000);
        timeoutMs = timeoutMs < 0 ? leftMs : std::min(timeoutMs, leftMs);
    }
    // Blinking cells the picture blinks itself: the next flip of the phase
    // is a draw, and only while one is on the screen.
    std::int64_t flipAt = -1;
    if (picture_ != nullptr && picture_->blinksNow()) {
        const std::int64_t now = monotonicNs();
        flipAt = (now / kBlinkHalfNs + 1) * kBlinkHalfNs;
        const int leftMs = static_cast<int>((flipAt - now + 999'999) / 1'000'000);
        timeoutMs = timeoutMs < 0 ? leftMs : std::min(timeoutMs, leftMs);
    }
    DisplayWake wake;
    // A draw that waited for a frame now gone out (another write may have
    // taken the rest with it) is due at once.
    const bool drawDue = (drawWanted_ || redrawDue_) && output_ != nullptr && !output_->waiting();
    const int ready = poll(all.data(), static_cast<nfds_t>(all.size()), drawDue ? 0 : timeoutMs);
    if (ready < 0) {
        wake.failed = errno != EINTR;
        for (std::size_t i = 0; i < count; ++i) fds[i].revents = 0;
        inputEvents_ = 0;
        return wake;
    }
    for (std::size_t i = 0; i < count; ++i) fds[i].revents = all[i + kOwn].revents;
    if (all[1].revents != 0) output_->writeMore();
    // The frame is out: the draws that came meanwhile are one draw now.
    if ((drawWanted_ || redrawDue_) && output_ != nullptr && !output_->waiting()) {
        wake.redraw = true;
        drawWanted_ = redrawDue_ = false;
    }
    if (flipAt >= 0 && monotonicNs() >= flipAt) wake.redraw = true;
    inputEvents_ = all[0].revents;
    keysDue_ = keysDue && monotonicNs() >= *keysDue;
    wake.input = (inputEvents_ & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0 || keysDue_;
    return wake;
}

DisplayInput TerminalDisplay::readInput(int room) {
    DisplayInput in;
    if (inputEvents_ & (POLLHUP | POLLERR | POLLNVAL)) {
        in.ended = true;
        return in;
    }
    // The keys the console takes now, whole (a read that finds not one
    // byte is the end of file; bytes that decode to nothing are no end:
    // they are dropped); what else the terminal holds at this moment is
    // more than it can take and is dropped in large reads (but for a
    // Ctrl+C among it), not read one key at a time.
    if (keyboard_ == nullptr) return in;
    std::vector<TerminalKey> keys;
    bool flooded = false;
    const auto most = static_cast<std::size_t>(std::max(room, 1));
    if (inputEvents_ & POLLIN) {
        keys = keyboard_->read(most, in.ended);
        flooded = !in.ended && keyboard_->dropWaiting();
    } else if (keysDue_) {
        keys = keyboard_->due();
    }
    // The probes' replies are no keys: taken out of them.
    settleProbe();
    settleAttributes();
    // A key beyond a full queue still counts as a press.
    in.events = decodeTerminalKeys(keys, most);
    if (flooded) in.events.push_back(kEmergencyEvent);
    return in;
}

void TerminalDisplay::ringBell() {
    if (taken_) output_->write(caps_.audibleBell);
}

void TerminalDisplay::draw(const ScreenFrame& frame) {
    if (picture_ == nullptr || !taken_) return;
    // One frame at a time: while the last one waits for the terminal the
    // picture waits in the memory, and is drawn once the terminal takes it.
    if (output_->waiting()) {
        drawWanted_ = true;
        return;
    }
    const bool blinkOn = (monotonicNs() / kBlinkHalfNs) % 2 == 0;
    output_->write(picture_->frame(frame, size_, blinkOn));
}

void TerminalDisplay::drawLast(const ScreenFrame& frame) {
    if (output_ != nullptr && output_->waiting()) output_->finish(monotonicNs() + kGiveBackTimeLimitNs / 2);
    drawWanted_ = false;
    draw(frame);
}

}  // namespace zel
