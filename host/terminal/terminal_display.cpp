#include "host/terminal/terminal_display.h"

#define NCURSES_WIDECHAR 1
#include <langinfo.h>
#include <ncurses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/terminal/host_signals.h"
#include "host/terminal/terminal_keyboard.h"

namespace zel {
namespace {

constexpr int kEscapeDelayMs = 120;

attr_t attributesOf(const CellStyle& s) {
    attr_t a = A_NORMAL;
    if (s.bold) a |= A_BOLD;
    if (s.dim) a |= A_DIM;
    if (s.reverse) a |= A_REVERSE;
    if (s.blink) a |= A_BLINK;
    return a;
}

void put(int y, int x, char32_t glyph, const CellStyle& s) {
    wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
    cchar_t cell;
    setcchar(&cell, text, attributesOf(s), static_cast<short>(s.pair), nullptr);
    mvadd_wch(y, x, &cell);
}

// The glyphs need a UTF-8 character set. A terminal session in the plain
// C locale is still taken to be a UTF-8 terminal, as nearly all are.
void chooseCharacterSet() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// A terminfo string capability, empty where the terminal has none.
std::string capability(const char* name) {
    const char* s = tigetstr(name);
    // (char*)-1 is how the terminal library says "not a string capability".
    if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};  // NOLINT(performance-no-int-to-ptr)
    return s;
}

// Stands in for the terminal library's own handler of the stop signal,
// which it installs only where the signal has none: the host takes the
// signal through its signal descriptor, and the library, keeping out of
// its way, no longer sets the signal's action twice in every draw.
void stopSignalTakenElsewhere(int /*sig*/) {}

TerminalSize terminalSize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return {};
    return {ws.ws_row, ws.ws_col};
}

}  // namespace

std::optional<std::string> TerminalDisplay::start() {
    chooseCharacterSet();
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return "the terminal type is not set (TERM)";
    haveShellModes_ = tcgetattr(STDIN_FILENO, &shellModes_) == 0;
    struct sigaction byHost {};
    byHost.sa_handler = stopSignalTakenElsewhere;
    sigemptyset(&byHost.sa_mask);
    sigaction(SIGTSTP, &byHost, nullptr);
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) return std::string("the terminal type ") + term + " is unknown";
    set_term(screen_);
    if (capability("cup").empty()) {
        // A terminal that cannot place the cursor (dumb, a printing
        // terminal) would show the picture as one scrolling line.
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
        return std::string("the terminal type ") + term + " cannot place the cursor";
    }
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    // A lone Esc is the Esc key once nothing has followed it for this
    // long. Long enough for a function key's bytes that a slow remote link
    // delivers up to 100 ms apart, short enough that Esc still ends the
    // game within about a tenth of a second.
    set_escdelay(kEscapeDelayMs);
    scrollok(stdscr, FALSE);
    // The picture is 25 rows: redrawing the rows that changed is cheaper
    // than the terminal library's search for lines and characters to
    // insert or delete (and the scroll regions it would send for them).
    idlok(stdscr, FALSE);
    idcok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    // A draw is finished whatever the keyboard does meanwhile: the keys are
    // read after it, and no look at standard input interrupts it.
    typeahead(-1);
    curs_set(0);
    cursorState_ = 0;
    blockShowsCursor_ = showsCursor(capability("cvvis"));
    if (has_colors() && start_color() == OK) {
        depth_ = colourDepthFor(true, COLORS, COLOR_PAIRS);
        for (const auto& p : colourPairs(depth_))
            init_pair(static_cast<short>(p.pair), static_cast<short>(p.foreground), static_cast<short>(p.background));
    }
    // Until it has once given the terminal back and taken it again, the
    // terminal library writes to the terminal after every cursor motion:
    // a draw in tens of writes. From then on a draw is one write.
    endwin();
    refresh();
    fresh_ = true;
    askForSize();
    armCrashRestoreHere();
    return std::nullopt;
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
    const std::string request = windowSizeRequest(want.rows, want.cols);
    [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, request.data(), request.size());
}

std::string TerminalDisplay::sizeBackRequest() const {
    if (sizeAskedFor_.rows == 0) return {};
    return windowSizeRequest(sizeBefore_.rows, sizeBefore_.cols);
}

void TerminalDisplay::armCrashRestoreHere() {
    if (!haveShellModes_) return;
    // What endwin would send, prepared now: a crash cannot ask the terminal
    // library for it.
    const std::string reset = capability("sgr0") + capability("cnorm") + capability("rmkx") + capability("rmcup");
    armCrashRestore(STDOUT_FILENO, shellModes_, reset, sizeBackRequest(), sizeAskedFor_.rows, sizeAskedFor_.cols);
}

void TerminalDisplay::stop() {
    if (screen_ == nullptr) return;
    curs_set(1);
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    // The size the terminal had, unless the user chose another since.
    if (sizeAskedFor_.rows != 0 && terminalSize() == sizeAskedFor_) {
        const std::string back = sizeBackRequest();
        [[maybe_unused]] const ssize_t n = write(STDOUT_FILENO, back.data(), back.size());
    }
    sizeAskedFor_ = {};
    disarmCrashRestore();
}

void TerminalDisplay::suspend() {
    if (screen_ == nullptr) return;
    curs_set(1);
    endwin();
    cursorState_ = -1;
}

bool TerminalDisplay::inForeground() const {
    const pid_t front = tcgetpgrp(STDIN_FILENO);
    return front < 0 || front == getpgrp();
}

void TerminalDisplay::resumed() {
    if (screen_ == nullptr) return;
    // While the host was stopped the shell had the terminal and may have
    // set modes of its own. The terminal is taken again as after endwin:
    // the host's modes and the alternate screen, keypad mode at once (not
    // only at the next read, which would lose the first cursor key), and
    // the whole picture drawn anew. Not given back twice: leaving the
    // alternate screen again would put the cursor back where it stood when
    // the host first took the terminal.
    if (isendwin() == FALSE) endwin();
    refresh();
    keypad(stdscr, TRUE);
    cursorState_ = -1;
    resized();
    fresh_ = true;
}

void TerminalDisplay::resizeTo(int rows, int cols) {
    if (screen_ == nullptr) return;
    resize_term(rows, cols);
    // What the terminal shows after a resize is unknown to ncurses (the
    // terminal may have rewrapped, kept or cut the old picture): the next
    // refresh clears it all and draws everything.
    clearok(curscr, TRUE);
    fresh_ = true;
}

void TerminalDisplay::resized() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resizeTo(ws.ws_row, ws.ws_col);
}

DisplayWake TerminalDisplay::wait(std::span<pollfd> fds, int timeoutMs) {
    pollfd all[8];
    const std::size_t count = std::min(fds.size(), std::size(all) - 1);
    all[0] = pollfd{inputOpen_ ? STDIN_FILENO : -1, POLLIN, 0};
    for (std::size_t i = 0; i < count; ++i) all[i + 1] = fds[i];
    DisplayWake wake;
    const int ready = poll(all, static_cast<nfds_t>(count + 1), timeoutMs);
    if (ready < 0) {
        wake.failed = errno != EINTR;
        for (std::size_t i = 0; i < count; ++i) fds[i].revents = 0;
        inputEvents_ = 0;
        return wake;
    }
    for (std::size_t i = 0; i < count; ++i) fds[i].revents = all[i + 1].revents;
    inputEvents_ = all[0].revents;
    wake.input = (inputEvents_ & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
    return wake;
}

DisplayInput TerminalDisplay::readInput(int room) {
    DisplayInput in;
    if (inputEvents_ & (POLLHUP | POLLERR | POLLNVAL)) {
        in.ended = true;
        return in;
    }
    // Readable with not one byte there: a read would return 0, the end of
    // file. Bytes that decode to nothing are no end: they are dropped.
    if ((inputEvents_ & POLLIN) && terminalBytesWaiting() == 0) {
        in.ended = true;
        return in;
    }
    // The keys the console takes now; what else the terminal holds at this
    // moment is more than it can take and is dropped in large reads (but
    // for a Ctrl+C among it), not read one key at a time.
    in.events = decodeTerminalInput(readTerminalInput(static_cast<std::size_t>(std::max(room, 1))));
    if (terminalBytesWaiting() > 0 && dropTerminalInput()) {
        const std::vector<KeyEvent> emergency = decodeTerminalInput({TerminalInput::ch(U'\x03')});
        in.events.insert(in.events.end(), emergency.begin(), emergency.end());
    }
    return in;
}

void TerminalDisplay::ringBell() {
    if (screen_ != nullptr) beep();
}

void TerminalDisplay::showCursor(bool shown) {
    const int want = shown ? 2 : 0;
    if (want == cursorState_) return;
    // The normal cursor first where "very visible" only changes the
    // cursor's look and does not show a hidden cursor (each is a write to
    // the terminal of its own). Then the block where the terminal has one.
    if (shown) {
        if (!blockShowsCursor_) curs_set(1);
        curs_set(2);
    } else {
        curs_set(0);
    }
    cursorState_ = want;
}

void TerminalDisplay::drawTooSmall(int rows, int cols) {
    bkgdset(' ' | A_NORMAL);
    erase();
    const auto lines = tooSmallMessage(rows, cols);
    const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int left = std::max(0, (cols - static_cast<int>(lines[i].size())) / 2);
        mvaddnstr(top + static_cast<int>(i), left, lines[i].c_str(), cols);
    }
    showCursor(false);
}

void TerminalDisplay::draw(const ConsoleMemory& mem) {
    if (screen_ == nullptr) return;
    int rows = 0;
    int cols = 0;
    getmaxyx(stdscr, rows, cols);
    const ScreenPlacement at = placeScreen(rows, cols);
    const std::uint32_t generation = mem.screenGeneration.load(std::memory_order_acquire);
    if (!fresh_ && generation == drawnGeneration_) return;
    drawnGeneration_ = generation;
    if (!at.fits) {
        if (fresh_) drawTooSmall(rows, cols);
        fresh_ = false;
        refresh();
        return;
    }
    const int border = mem.borderColor.load(std::memory_order_relaxed) & 15;
    if (fresh_ || border != border_) {
        const CellStyle s = borderStyle(border, depth_);
        bkgdset(' ' | attributesOf(s) | static_cast<chtype>(COLOR_PAIR(s.pair)));
        erase();
        border_ = border;
        drawn_.forget();
    }
    fresh_ = false;

    const bool twoColumns = at.cellWidth == 2;
    const int page = mem.visiblePage.load(std::memory_order_relaxed) & (kPages - 1);
    for (int r = 0; r < kRows; ++r) {
        if (drawn_.rowIs(r, mem.cells[page][r])) continue;
        for (int c = 0; c < kCols; ++c) {
            const Cell cell = mem.cells[page][r][c];
            if (!drawn_.update(r, c, cell)) continue;
            const CellStyle style = cellStyle(cell.attr, depth_);
            CellGlyphs g = cellGlyphs(cell.ch, twoColumns);
            if (style.blankGlyph) g = CellGlyphs{};
            const int y = at.top + r;
            const int x = at.left + c * at.cellWidth;
            put(y, x, g.first, style);
            if (twoColumns) put(y, x + 1, g.second, style);
        }
    }
    drawn_.drawnAll();
    const bool cursorShown = mem.cursorShown.load(std::memory_order_relaxed);
    if (cursorShown) {
        const PageCursor pc = mem.cursor[page];
        const int row = std::clamp<int>(pc.row, 1, kRows);
        const int col = std::clamp<int>(pc.col, 1, kCols);  // column 40 in the line-full state
        move(at.top + row - 1, at.left + (col - 1) * at.cellWidth);
    }
    showCursor(cursorShown);
    refresh();
}

}  // namespace zel
